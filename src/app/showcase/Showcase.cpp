/*
 * Builds a small fixed scene in code: a camera aimed at an animated slab, a lamp, and a canvas
 * with a title, a button and a scrolling list of twelve rows. The button and the Q key both end in
 * TapCounter's Tap, which raises the count and rewrites the button's label. The counter's fields
 * and operations are bound by name, so selectors can read and drive them. Objects are linked by
 * plain pointers, so each target is created before whatever refers to it.
 */
#include "app/showcase/Showcase.h"

#include "engine/animation/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/TriggerVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiBuild.h"
#include "engine/world/Camera.h"
#include "engine/world/Visuals.h"
#include "game/scene/GameContent.h"

namespace anvil::app {

namespace {

// Counts taps on its button; the scenario driver reads and writes it.
class TapCounter : public ComponentOf<TapCounter> {
public:
    static constexpr std::string_view kTypeName = "TapCounter";
    int taps = 0;
    int fixedSteps = 0;
    std::string title = "Showcase";
    Label* label = nullptr;
    // Bound below so that a selector can step from the counter to the object, as in
    // TapCounter.solid.x.
    GameObject* solid = nullptr;

    void Tap() {
        ++taps;
        // The label is optional, and counting works without one. One tap reads "Tapped 1 time",
        // two read "Tapped 2 times".
        if (label) label->text = "Tapped " + std::to_string(taps) + (taps == 1 ? " time" : " times");
    }
    void OnFixedStep() override { ++fixedSteps; }
    void OnFrame() override {
        if (GetScene().GetInput().KeyDown("Q")) Tap();
    }
    static void Bind(Binder<TapCounter> b) {
        b.Field("taps", &TapCounter::taps);
        b.Field("fixedSteps", &TapCounter::fixedSteps);
        b.Field("title", &TapCounter::title);
        b.Field("label", &TapCounter::label);
        b.Field("solid", &TapCounter::solid);
        b.Op("Tap", &TapCounter::Tap);
        // Changes the count without touching the label, which catches up at the next Tap: from 0,
        // AddTaps 5 and then one tap shows "Tapped 6 times".
        b.OpInt("AddTaps", [](TapCounter& c, int n) { c.taps += n; });
    }
};

}  // namespace

// The content has to provide the ShowcaseSpin controller and the sword, shield and coins pictures,
// which are looked up by these names.
void BuildShowcase(Scene& scene, const game::GameContent& content) {
    GameObject& cameraObject = scene.CreateObject("Camera");
    cameraObject.SetPosition({0, 2.2f, -6});
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.verticalFov = 50;
    camera.clear = {0.12f, 0.11f, 0.14f, 1};

    GameObject& floor = scene.CreateObject("Floor");
    floor.SetLocalScale({8, 0.2f, 8});
    floor.SetPosition({0, -0.1f, 2});
    floor.AddComponent<Solid>().color = {0.35f, 0.30f, 0.26f, 1};

    GameObject& cube = scene.CreateObject("Cube");
    cube.SetPosition({0, 1.6f, 1});
    cube.SetLocalScale({1.6f, 1.2f, 0.5f});  // a slab, so the spin shows
    cube.AddComponent<Solid>().color = {0.85f, 0.32f, 0.22f, 1};
    cube.AddComponent<Animator>(game::RequireController(content, "ShowcaseSpin"));
    cube.AddComponent<TriggerVolume>();
    camera.lookAt = &cube;

    GameObject& lamp = scene.CreateObject("Lamp");
    lamp.SetPosition({1.5f, 2.5f, -0.5f});
    lamp.AddComponent<PointLight>().intensity = 1.5f;

    GameObject& canvasObject = scene.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<UiRect>(UiRect::Stretched());

    // Anchor and pivot sit on the same edge, so position is the gap to that edge: 40 units here,
    // and 30 for the panel, which hangs from the opposite edge and therefore uses -30.
    GameObject& title = ui::Rect(scene, "Title", &canvasObject, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 40}, .size = {640, 80}});
    ui::AddLabel(title, "Engine showcase", 52, {1, 0.9f, 0.7f, 1}, UiTextDraw::Centre, true);

    GameObject& button = ui::Rect(scene, "Button", &canvasObject, {.anchor = {0.5f, 0.5f}, .pivot = {0.5f, 0.5f}, .position = {0, 120}, .size = {360, 96}});
    ui::AddImage(button, {0.95f, 0.62f, 0.18f, 1}, 24);
    Button& tapButton = ui::AddButton(button);
    // The text is a child object filling the button, and its Label is the one the counter
    // rewrites.
    GameObject& buttonText = ui::Fill(scene, "Text", &button);
    Label& buttonLabel = ui::AddLabel(buttonText, "Tap me", 40, {0.15f, 0.08f, 0.02f, 1}, UiTextDraw::Centre, true);

    GameObject& counterObject = scene.CreateObject("Counter");
    auto& counter = counterObject.AddComponent<TapCounter>();
    counter.label = &buttonLabel;
    counter.solid = &cube;
    // The operation is named by text, so this has to match the name given to Op in TapCounter's
    // Bind.
    tapButton.BindOperation(counter, "Tap");

    GameObject& panel = ui::Rect(scene, "Panel", &canvasObject, {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .position = {0, -30}, .size = {680, 420}});
    ui::AddImage(panel, {0.16f, 0.12f, 0.10f, 0.95f}, 20);
    GameObject& viewport = ui::Fill(scene, "Viewport", &panel, 16, 16, 16, 16);
    ui::AddImage(viewport, {0.10f, 0.08f, 0.07f, 1}, 12);
    auto& scroll = viewport.AddComponent<ScrollView>();
    // The rows alone need 12 * 90 = 1080 units, more than the panel's height of 420, so there is
    // something to scroll.
    GameObject& list = ui::Rect(scene, "List", &viewport, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {640, 100}});
    list.AddComponent<VerticalLayout>(12, 12);
    scroll.content = &list;
    // Object names count from 0 and the visible text from 1, so Row0 reads "Row 1".
    for (int i = 0; i < 12; ++i) {
        GameObject& row = ui::Rect(scene, "Row" + std::to_string(i), &list, {.anchor = {0.5f, 0}, .pivot = {0.5f, 0}, .position = {0, 0}, .size = {620, 90}});
        ui::AddImage(row, i % 2 ? Color{0.30f, 0.24f, 0.20f, 1} : Color{0.36f, 0.29f, 0.23f, 1}, 14);
        // Icon and text are both placed from the row's left edge: the icon covers 14 to 84 and the
        // text 100 to 600, inside the row's width of 620.
        GameObject& icon = ui::Rect(scene, "Icon", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {14, 0}, .size = {70, 70}});
        // The pictures repeat every three rows: rows 0, 3, 6 and 9 get the sword, the row after
        // each the shield and the next the coins.
        ui::AddImage(icon, {1, 1, 1, 1}, 0, content.pictures.Find(i % 3 == 0 ? "sword" : i % 3 == 1 ? "shield" : "coins"));
        GameObject& text = ui::Rect(scene, "Text", &row, {.anchor = {0, 0.5f}, .pivot = {0, 0.5f}, .position = {100, 0}, .size = {500, 60}});
        ui::AddLabel(text, "Row " + std::to_string(i + 1), 34, {1, 1, 1, 1}, UiTextDraw::Left);
    }
}

}  // namespace anvil::app
