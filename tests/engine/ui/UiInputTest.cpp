/*
 * Tests how pointer events become hits, button presses and scrolling. Events are queued on the
 * fixture's input and take effect when a frame runs, so a test queues, runs a frame and then looks
 * at press counts, colours or scroll positions. HitTest and CentreOf are asked directly. Two
 * derived fixtures build the shared scenes, one with a single button and one with a list of button
 * rows in a scroll view, and run one frame before the test body starts.
 */
#include "UiFixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace anvil::testing {
namespace {

using UiInputTest = UiTest;
using Kind = PointerEvent::Kind;

TEST_F(UiInputTest, HitTestPicksTheTopmostElementThatTakesTaps) {
    GameObject* background = nullptr;
    GameObject* panel = nullptr;
    GameObject* front = nullptr;
    scene.Load([&](Scene& s) {
        // Made first but drawn over the other canvas.
        GameObject& overlay = MakeCanvas(s, "Overlay", 5);
        front = &MakeImage(s, overlay, "Front", {600, 0, 120, 120}).Object();
        GameObject& main = MakeCanvas(s, "Main", 0);
        background = &MakeImage(s, main, "Background", {0, 0, 720, 1280}).Object();
        panel = &MakeImage(s, main, "Panel", {100, 100, 500, 500}).Object();
        MakeBox(s, *panel, "Caption", {0, 0, 500, 100}).AddComponent<Label>("Title");  // labels let taps through
        MakeImage(s, *panel, "Glass", {0, 0, 500, 500}).raycastTarget = false;
        MakeImage(s, *panel, "Hidden", {0, 0, 500, 500}).Object().SetActive(false);
        MakeImage(s, *panel, "Off", {0, 0, 500, 500}).SetEnabled(false);
        MakeImage(s, main, "UnderFront", {600, 0, 120, 120});
    });
    // The caption, the glass, the hidden image and the disabled one lie over this point as later
    // children of the panel, and each lets the tap through for a different reason.
    EXPECT_EQ(ui.HitTest({150, 150}), panel);
    // (50, 50) is outside the panel, which starts at 100, and (360, 700) is below its bottom edge
    // at 600. At (650, 50) both canvases have an image of the same size, and sort order 5 wins
    // over 0.
    EXPECT_EQ(ui.HitTest({50, 50}), background);
    EXPECT_EQ(ui.HitTest({650, 50}), front);
    EXPECT_EQ(ui.HitTest({360, 700}), background);

    // A later sibling is on top.
    panel->SetSiblingIndex(0);
    EXPECT_EQ(ui.HitTest({150, 150}), background);
    background->SetActive(false);
    EXPECT_EQ(ui.HitTest({150, 150}), panel);
    EXPECT_EQ(ui.HitTest({50, 50}), nullptr);
}

// Canvases made in a shuffled order of sortOrder: the hit goes to the highest
// sortOrder, ties to the later in the scene, among many canvases or a few.
TEST_F(UiInputTest, HitTestPicksTheTopCanvasAmongManyOrFew) {
    constexpr int kCount = 40;
    // Gives 0, 2, 4, 1, 3 and then repeats, so neighbours are out of order and eight canvases
    // share each value.
    auto order = [](int i) { return (i * 7) % kCount % 5; };
    std::vector<GameObject*> images;
    scene.Load([&](Scene& s) {
        for (int i = 0; i < kCount; ++i) {
            GameObject& canvas = MakeCanvas(s, "Canvas" + std::to_string(i), order(i));
            images.push_back(&MakeImage(s, canvas, "Image", {0, 0, 720, 1280}).Object());
        }
    });
    // Works out the expected image by a plain scan. The >= lets a later canvas win a tie, so among
    // the eight with order 4 the answer is number 37, the last of them. An index of -1 for skip
    // leaves none out.
    auto topOf = [&](int from, int skip) {
        int top = -1;
        for (int i = from; i < kCount; ++i)
            if (i != skip && (top < 0 || order(i) >= order(top))) top = i;
        return images[static_cast<size_t>(top)];
    };
    EXPECT_EQ(ui.HitTest({360, 640}), topOf(0, -1));
    // Three canvases left.
    for (int i = 0; i < kCount - 3; ++i) images[static_cast<size_t>(i)]->Parent()->SetActive(false);
    // The canvases left are 37, 38 and 39 with orders 4, 1 and 3, so 37 is on top again.
    GameObject* top = topOf(kCount - 3, -1);
    EXPECT_EQ(ui.HitTest({360, 640}), top);
    // Here the object stays active and just its Canvas component is switched off. The hit must
    // then pass to number 39, which has the next highest order.
    top->Parent()->GetComponent<Canvas>()->SetEnabled(false);
    const int topIndex = static_cast<int>(std::find(images.begin(), images.end(), top) - images.begin());
    EXPECT_EQ(ui.HitTest({360, 640}), topOf(kCount - 3, topIndex));
}

// A canvas with one button of 200 x 100 at (100, 100).
class UiButtonTest : public UiTest {
protected:
    Button* button = nullptr;
    Image* image = nullptr;
    int presses = 0;
    void SetUp() override {
        scene.Load([&](Scene& s) {
            GameObject& canvas = MakeCanvas(s);
            image = &MakeImage(s, canvas, "Button", {100, 100, 200, 100});
            button = &image->Object().AddComponent<Button>();
        });
        // This listener comes before those a test adds, so presses counts alongside them.
        button->AddListener([this] { ++presses; });
        Frames();
    }
};

TEST_F(UiButtonTest, ATapCallsTheListenersAndAPartialOneDoesNot) {
    // Tap queues the press and the release together, so a single frame has to handle both.
    Tap({150, 150});
    EXPECT_EQ(presses, 1);
    // Released off the button, or pressed elsewhere and released on it.
    Pointer(Kind::Press, {150, 150});
    Pointer(Kind::Release, {500, 500});
    Frames();
    Pointer(Kind::Press, {500, 500});
    Pointer(Kind::Release, {150, 150});
    Frames();
    EXPECT_EQ(presses, 1);
    // Sliding off and back on before letting go still counts.
    Pointer(Kind::Press, {150, 150});
    Pointer(Kind::Move, {160, 400});
    Pointer(Kind::Move, {160, 150});
    Pointer(Kind::Release, {160, 150});
    Frames();
    EXPECT_EQ(presses, 2);
}

TEST_F(UiButtonTest, TapsAreIgnoredWhileTheButtonCannotBePressed) {
    struct Case {
        const char* name;
        std::function<void(bool)> block;  // true blocks, false restores
    };
    const Case cases[] = {
        {"not interactable", [this](bool on) { button->SetInteractable(!on); }},
        {"switched off", [this](bool on) { button->SetEnabled(!on); }},
        {"inactive", [this](bool on) { button->Object().SetActive(!on); }},
    };
    for (const Case& c : cases) {
        c.block(true);
        Tap({150, 150});
        // A direct call to Press must be refused just as the tap is. The count of exactly 1 after
        // unblocking also shows that nothing was saved up in the meantime.
        button->Press();
        EXPECT_EQ(presses, 0) << c.name;
        c.block(false);
        Tap({150, 150});
        EXPECT_EQ(presses, 1) << c.name;
        // The cases share one button and one counter, so the next case must start from zero.
        presses = 0;
    }
}

TEST_F(UiButtonTest, RemovedListenersAreNotCalled) {
    std::vector<std::string> calls;
    int second = 0;
    button->AddListener([&] {
        calls.push_back("first");
        button->RemoveListener(second);  // during the tap
    });
    // The first listener was made before this id existed. It captures second by reference and so
    // reads the id when the tap comes.
    second = button->AddListener([&] { calls.push_back("second"); });
    int third = button->AddListener([&] { calls.push_back("third"); });
    // The result tells whether the id was still registered, so removing it a second time gives
    // false.
    EXPECT_TRUE(button->RemoveListener(third));
    EXPECT_FALSE(button->RemoveListener(third));
    Tap({150, 150});
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(presses, 1);
    // This takes the fixture's own listener too, which is why presses stays at 1 after another
    // tap.
    button->RemoveAllListeners();
    Tap({150, 150});
    EXPECT_EQ(presses, 1);
}

TEST_F(UiButtonTest, HeldButtonDarkensItsImageAndAGreyedOneKeepsTheGameColour) {
    image->color = {1, 0.5f, 0, 1};
    Pointer(Kind::Press, {150, 150});
    Frames();
    // The held tint multiplies the image's colour: 1 * 0.78 and 0.5 * 0.78 = 0.39, with alpha left
    // at 1.
    EXPECT_EQ(image->DrawColor(), (Color{0.78f, 0.39f, 0, 1}));
    Pointer(Kind::Move, {500, 500});  // off the button: no longer looks held
    Frames();
    EXPECT_EQ(image->DrawColor(), image->color);
    Pointer(Kind::Release, {500, 500});
    Frames();

    button->SetInteractable(false);
    EXPECT_EQ(image->DrawColor(), (Color{0.7f, 0.35f, 0, 1})) << "darker, and still opaque";
    button->SetInteractable(true);
    // An unaffordable row: game code greys the image and switches the button off.
    image->color = {0.5f, 0.5f, 0.5f, 1};
    // A disabled button applies no tint, unlike one that is not interactable, so the game's grey
    // is drawn exactly as it was set.
    button->SetEnabled(false);
    Frames();
    EXPECT_EQ(image->DrawColor(), (Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(UiButtonTest, AButtonRemovedWhileHeldIsForgotten) {
    Pointer(Kind::Press, {150, 150});
    Frames();
    ASSERT_EQ(ui.HeldButton(), button);
    scene.Remove(button->Object());
    Frames();
    EXPECT_EQ(ui.HeldButton(), nullptr);
    // Finishes the gesture where the button used to be. The held pointer has to be cleared by now,
    // or the release would go to a removed object.
    Pointer(Kind::Move, {155, 150});
    Pointer(Kind::Release, {150, 150});
    Frames();
    EXPECT_EQ(presses, 0);
}

// Counts calls made through a bound operation. The name given to Op is the string BindOperation
// looks for, so the two must match.
class Counter : public ComponentOf<Counter> {
public:
    static constexpr std::string_view kTypeName = "Counter";
    int count = 0;
    static void Bind(Binder<Counter> b) { b.Op("Count", [](Counter& c) { ++c.count; }); }
};

TEST_F(UiInputTest, ATapReachesTheNearestButtonAboveAndBoundOperationsFollowClones) {
    GameObject* row = nullptr;
    scene.Load([&](Scene& s) {
        GameObject& canvas = MakeCanvas(s);
        GameObject& rowTemplate = s.CreateTemplate("Row");
        rowTemplate.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{200, 100});
        Counter& counter = rowTemplate.AddComponent<Counter>();
        // The button has no image of its own; its icon child takes the tap.
        GameObject& buttonObject = s.CreateObject("BuyButton", &rowTemplate);
        buttonObject.AddComponent<UiRect>(UiRect::Stretched());
        // Binds to the template's own counter. Cloning the row has to turn this into a binding to
        // the clone's counter, which is why the test reads the count from the clone.
        buttonObject.AddComponent<Button>().BindOperation(counter, "Count");
        MakeImage(s, buttonObject, "Icon", {0, 0, 50, 50});
        row = &s.Clone(rowTemplate, &canvas);
    });
    Frames();
    // The point is inside the 50 x 50 icon. The icon takes the hit but has no button, so the tap
    // goes up to its parent.
    Tap({25, 25});
    EXPECT_EQ(row->GetComponent<Counter>()->count, 1);
    EXPECT_EQ(scene.FindPath("Row"), nullptr);  // the template is not in the scene
}

// A 720 x 400 viewport 100 from the top holding five 706 x 120 rows, each a button.
class UiScrollTest : public UiTest {
protected:
    ScrollView* view = nullptr;
    GameObject* content = nullptr;
    std::vector<GameObject*> rows;
    int rowTaps = 0;
    void SetUp() override {
        scene.Load([&](Scene& s) {
            GameObject& canvas = MakeCanvas(s);
            GameObject& viewport = MakeImage(s, canvas, "Viewport", {0, 100, 720, 400}).Object();
            view = &viewport.AddComponent<ScrollView>();
            content = &s.CreateObject("Content", &viewport);
            // The height of 0 is filled in by the vertical layout below, and the view scrolls by
            // what that comes to.
            content->AddComponent<UiRect>(Vec2{0, 0}, Vec2{0, 0}, Vec2{720, 0}).stretchWidth = true;
            content->AddComponent<VerticalLayout>();
            view->content = content;
            for (int i = 0; i < 5; ++i) {
                Image& row = MakeImage(s, *content, "Row" + std::to_string(i), {0, 0, 706, 120});
                row.Object().AddComponent<Button>().AddListener([this] { ++rowTaps; });
                rows.push_back(&row.Object());
            }
        });
        // Runs the layout once, so the content has its height and the rows their places before a
        // test scrolls or taps.
        Frames();
    }
    // The top in canvas coordinates, so at scroll 0 row 0 reads 100, the top of the viewport.
    float RowTop(int i) const { return rows[static_cast<size_t>(i)]->GetComponent<UiRect>()->WorldRect().y; }
};

TEST_F(UiScrollTest, DraggingMovesTheContentWithTheFingerAndStopsAtTheEnds) {
    // Five rows of 120 make 600, less the 400 of the viewport.
    EXPECT_FLOAT_EQ(view->MaxScroll(), 200);
    // The content follows the full 50, including what the finger moved before the drag was
    // recognised.
    Drag({360, 450}, {360, 400});
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 50);
    EXPECT_FLOAT_EQ(RowTop(0), 50);
    EXPECT_EQ(rowTaps, 0);  // the release ending a drag is not a tap

    // The finger moves 1050, far more than the 200 there is to scroll. At that end the last row's
    // bottom edge meets the viewport's at 500.
    Drag({360, 450}, {360, -600});
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 200);
    EXPECT_FLOAT_EQ(RowTop(4), 500 - 120);
    Drag({360, 150}, {360, 1200});
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
    EXPECT_FLOAT_EQ(RowTop(0), 100);

    // A wobble under the threshold is still a tap.
    Drag({360, 150}, {365, 155});
    // The move was 5 each way, about 7 in all, and began and ended on row 0.
    EXPECT_EQ(rowTaps, 1);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
}

TEST_F(UiScrollTest, TheWheelScrollsTheViewUnderThePointer) {
    // A negative wheel value scrolls towards the end of the list, a positive one back towards the
    // start.
    Pointer(Kind::Wheel, {360, 300}, -1);
    Frames();
    EXPECT_FLOAT_EQ(view->ScrollPosition(), view->wheelStep);
    Pointer(Kind::Wheel, {360, 900}, -1);  // not over the view
    // Five steps back from a position of one step would go below zero, so the result is held at 0.
    Pointer(Kind::Wheel, {360, 300}, 5);
    Frames();
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
}

TEST_F(UiScrollTest, ALockedViewDoesNotScroll) {
    view->verticalLocked = true;
    // Starts on row 2, at 340..460, and ends on row 1, at 220..340, so no row sees both the press
    // and the release.
    Drag({360, 450}, {360, 300});
    Pointer(Kind::Wheel, {360, 300}, -1);
    Frames();
    EXPECT_FLOAT_EQ(view->ScrollPosition(), 0);
    EXPECT_FLOAT_EQ(RowTop(0), 100);
    // With nothing to drag, a press that slides but ends on its row still taps.
    EXPECT_EQ(rowTaps, 0);
    // Both ends lie within row 2, so the release counts as a tap.
    Drag({360, 450}, {360, 430});
    EXPECT_EQ(rowTaps, 1);
}

TEST_F(UiScrollTest, RowsScrolledOutOfTheViewportAreNotHitAndShrinkingContentPullsTheViewBack) {
    view->SetScrollPosition(200);
    Frames();
    // Row 0 now sits at -100..20, above the viewport, over the plain canvas.
    EXPECT_EQ(ui.HitTest({360, 10}), nullptr);
    // Row 1 spans 20..140 now, and this point is in the part of it below the viewport's top at
    // 100.
    EXPECT_EQ(ui.HitTest({360, 110}), rows[1]);

    // Collapsing rows shortens the content below the viewport's reach.
    for (int i = 0; i < 3; ++i) rows[static_cast<size_t>(i)]->GetComponent<UiRect>()->SetSize({680, 76});
    Frames();
    // Three rows of 76 and two of 120 come to 468, which leaves 68 to scroll. The position was 200
    // and has to be pulled back to that.
    EXPECT_FLOAT_EQ(view->MaxScroll(), 3 * 76 + 2 * 120 - 400);
    EXPECT_FLOAT_EQ(view->ScrollPosition(), view->MaxScroll());
}

TEST_F(UiScrollTest, CentreOfGivesTapPointsThatLandOnTheObject) {
    // Row 2 is centred across the 720, at 360, and its middle is at 100 + 240 + 60 = 400.
    auto centre = ui.CentreOf(*rows[2]);
    ASSERT_TRUE(centre.has_value());
    EXPECT_FLOAT_EQ(centre->x, 360);
    EXPECT_FLOAT_EQ(centre->y, 100 + 2 * 120 + 60);
    Tap(*centre);
    EXPECT_EQ(rowTaps, 1);
    // An object without a rect has no place on the canvas, so the answer is empty and not some
    // default point.
    EXPECT_FALSE(ui.CentreOf(scene.CreateObject("World")).has_value());
}

}  // namespace
}  // namespace anvil::testing
