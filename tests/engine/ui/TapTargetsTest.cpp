/*
 * Checks that UiSystem::HitTest, which answers from kept targets, agrees with a plain walk of the
 * interface after each of a long series of changes. One scene is built with overlapping images, a
 * label, a clipped list and nested canvases, and a table of steps then alters it bit by bit. The
 * steps build on one another, so their order is part of the test. After each step both answers are
 * compared over a grid of points.
 */
#include "UiFixture.h"

#include <string>
#include <vector>

#include "engine/ui/UiTree.h"

namespace anvil::testing {
namespace {

using TapTargetsTest = UiTest;

// What a walk of every interface object, top first, finds under the point.
GameObject* WalkedHit(UiSystem& ui, Vec2 p) {
    // The walk reads rects and places nothing itself, so the layout has to be current first.
    ui.EnsureLayout();
    return FindTopmost(ui.Canvases().DrawOrder(), [p](const UiNode& node) {
        // A row scrolled out of its view still has a rect under the point, so the rect alone
        // cannot rule it out.
        if (node.clip && !Contains(*node.clip, p)) return false;
        const CanvasRect rect = node.frame.World();
        // A rect without width or height takes no tap, not even on its edge. The step that resizes
        // the caption to 0 x 100 depends on this.
        if (!(rect.w > 0 && rect.h > 0 && Contains(rect, p))) return false;
        for (auto& c : node.object.Components()) {
            // Skips the component and not the object, since another component beside it may still
            // take the tap.
            if (!c->IsActiveAndEnabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->raycastTarget) return true;
            if (auto* label = dynamic_cast<const Label*>(c.get()); label && label->raycastTarget) return true;
        }
        return false;
    });
}

// Comparing paths makes a failure print which objects were found. Null has a text of its own, so
// two misses compare equal.
std::string NameOf(const GameObject* o) { return o ? o->Path() : "(nothing)"; }

// Every change that can move what a tap lands on: the kept targets answer as
// a walk of the whole interface does, at points over and between the parts.
TEST_F(TapTargetsTest, AnswerAsAWalkOfEveryObjectDoesAfterEachChange) {
    GameObject* main = nullptr;
    GameObject* overlay = nullptr;
    GameObject* panel = nullptr;
    GameObject* button = nullptr;
    GameObject* caption = nullptr;
    GameObject* viewObject = nullptr;
    GameObject* world = nullptr;
    GameObject* inner = nullptr;
    Image* glass = nullptr;
    std::vector<GameObject*> rows;
    scene.Load([&](Scene& s) {
        world = &s.CreateObject("World");
        main = &MakeCanvas(s, "Main", 0);
        MakeImage(s, *main, "Background", {0, 0, 720, 1280});
        panel = &MakeImage(s, *main, "Panel", {100, 100, 500, 500}).Object();
        button = &MakeImage(s, *panel, "Button", {50, 50, 200, 100}).Object();
        caption = &MakeBox(s, *panel, "Caption", {0, 300, 500, 100});
        caption->AddComponent<Label>("Title");
        // Glass is a later sibling of the button and covers it, so the steps that make it take
        // taps and then move it to the back change who gets the tap there.
        glass = &MakeImage(s, *panel, "Glass", {0, 0, 500, 250});
        glass->raycastTarget = false;
        viewObject = &MakeBox(s, *main, "View", {20, 700, 680, 300});
        GameObject& content = MakeBox(s, *viewObject, "Content", {0, 0, 680, 600});
        content.AddComponent<VerticalLayout>(10.0f, 0.0f);
        ScrollView& view = viewObject->AddComponent<ScrollView>();
        view.content = &content;
        // Four rows of 140 with 10 between them are 590 tall in a view of 300, so the clip cuts
        // some off. After the steps row 1 is 300 tall and row 0 is gone, so at scroll 150 row 2
        // spans 700 + 310 - 150 = 860 to 1000 and holds the point at y 900.
        for (int i = 0; i < 4; ++i) rows.push_back(&MakeImage(s, content, "Row" + std::to_string(i), {0, 0, 680, 140}).Object());
        GameObject& footer = s.CreateObject("Footer", main);
        footer.AddComponent<UiRect>(Vec2{0, 1}, Vec2{0, 1}, Vec2{720, 100});
        footer.AddComponent<Image>();
        overlay = &MakeCanvas(s, "Overlay", 5);
        MakeImage(s, *overlay, "Corner", {600, 0, 120, 120});
        inner = &s.CreateObject("Inner", overlay);
        // The inner image overlaps the background and the footer of the other canvas, so the hit
        // there depends on which canvas is on top.
        inner->AddComponent<Canvas>().sortOrder = -1;
        MakeImage(s, *inner, "InnerImage", {0, 1100, 300, 180});
    });
    // Set by the step that clones and read by the later one that removes the clone. The steps
    // capture by reference, so they see the value at the time they run.
    GameObject* clone = nullptr;
    const std::vector<UiChange> steps = {
        {"as built", [] {}},
        {"an image switched off", [&] { button->GetComponent<Image>()->SetEnabled(false); }},
        {"switched on again", [&] { button->GetComponent<Image>()->SetEnabled(true); }},
        {"an image let taps through", [&] { panel->GetComponent<Image>()->raycastTarget = false; }},
        {"a label takes taps", [&] { caption->GetComponent<Label>()->raycastTarget = true; }},
        {"glass takes taps over its siblings", [&] { glass->raycastTarget = true; }},
        {"siblings reordered", [&] { glass->Object().SetAsFirstSibling(); }},
        {"a parent deactivated", [&] { panel->SetActive(false); }},
        {"reactivated", [&] { panel->SetActive(true); }},
        {"an object moved and scaled", [&] {
             button->SetLocalPosition({120, 260, 0});
             button->SetLocalScale({1.5f, 0.5f, 1});
         }},
        {"a rect resized to nothing", [&] { caption->GetComponent<UiRect>()->SetSize({0, 100}); }},
        {"the list scrolled: rows leave the clip", [&] { viewObject->GetComponent<ScrollView>()->SetScrollPosition(150); }},
        {"the clip switched off", [&] { viewObject->GetComponent<ScrollView>()->SetEnabled(false); }},
        {"and on", [&] { viewObject->GetComponent<ScrollView>()->SetEnabled(true); }},
        {"a row grows and the layout moves the rest", [&] { rows[1]->GetComponent<UiRect>()->SetSize({680, 300}); }},
        {"a canvas above switched off lets the inner one out", [&] { overlay->GetComponent<Canvas>()->SetEnabled(false); }},
        {"switched on again", [&] { overlay->GetComponent<Canvas>()->SetEnabled(true); }},
        {"sort orders swapped", [&] { main->GetComponent<Canvas>()->sortOrder = 9; }},
        {"an inner canvas switched off still spans the canvas", [&] { inner->GetComponent<Canvas>()->SetEnabled(false); }},
        {"the screen made taller: the canvas grows under the footer", [&] { scene.GetScreen().height = scene.GetScreen().width * 2; }},
        {"an object moved to another canvas", [&] { button->SetParent(overlay, false); }},
        {"an object moved out of the interface", [&] { rows[0]->SetParent(world, false); }},
        {"and back under a canvas", [&] { rows[0]->SetParent(inner, false); }},
        {"a panel cloned", [&] { clone = &scene.Clone(*panel, main); }},
        {"an image added to a plain object", [&] { viewObject->AddComponent<Image>(); }},
        {"the clone removed", [&] {
             scene.Remove(*clone);
             Frames();
         }},
        {"a canvas removed with what it holds", [&] {
             scene.Remove(*overlay);
             Frames();
         }},
    };
    for (const UiChange& step : steps) {
        step.apply();
        // From 5 in steps of 45 there are 16 points across and 29 down, 464 for each step. ASSERT
        // stops at the first difference, because later steps start from the state this one left.
        for (float x = 5; x < 720; x += 45)
            for (float y = 5; y < 1280; y += 45)
                ASSERT_EQ(NameOf(ui.HitTest({x, y})), NameOf(WalkedHit(ui, {x, y})))
                    << step.change << " at " << x << ", " << y;
    }
    // The scrolled rows lie over the view, inside its clip.
    EXPECT_EQ(NameOf(ui.HitTest({360, 900})), "Main/View/Content/Row2");

    // A restart keeps only the new scene's targets.
    scene.Restart();
    // The same grid again. A target left over from before the restart would show up as an answer
    // the walk does not give.
    for (float x = 5; x < 720; x += 45)
        for (float y = 5; y < 1280; y += 45) ASSERT_EQ(NameOf(ui.HitTest({x, y})), NameOf(WalkedHit(ui, {x, y})));
}

}  // namespace
}  // namespace anvil::testing
