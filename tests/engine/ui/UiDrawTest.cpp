/*
 * Tests the list GatherUi makes from a scene: which items it holds, in what order, and what each
 * item carries. Items that come later are drawn on top. Where order matters, each element gets a
 * red value of its own, so a whole list can be checked as a row of floats. The tests run no frame
 * before gathering, so the list has to come out right without one.
 */
#include "UiFixture.h"

#include "engine/ui/UiDraw.h"

namespace anvil::testing {
namespace {

using UiDrawTest = UiTest;

// What an item is, for comparing draw order: its colour's red channel names it.
std::vector<float> Reds(const DrawList& list) {
    // An item is either a rect or a text. The generic lambda works for both because each has a
    // color.
    std::vector<float> reds;
    for (auto& item : list.ui)
        reds.push_back(std::visit([](auto& d) { return d.color.r; }, item));
    return reds;
}

TEST_F(UiDrawTest, ItemsComeCanvasBySortOrderThenDepthFirstWithLaterSiblingsOnTop) {
    Label* caption = nullptr;
    scene.Load([&](Scene& s) {
        // Made first but with the higher sort order, so its toast must come last in the list.
        GameObject& top = MakeCanvas(s, "Top", 2);
        MakeImage(s, top, "Toast", {0, 0, 10, 10}, {0.9f, 0, 0, 1});
        GameObject& main = MakeCanvas(s, "Main", 1);
        GameObject& panel = MakeImage(s, main, "Panel", {10, 10, 300, 300}, {0.1f, 0, 0, 1}).Object();
        MakeImage(s, panel, "Icon", {5, 5, 50, 50}, {0.2f, 0, 0, 1});
        caption = &MakeBox(s, panel, "Caption", {0, 200, 300, 40}).AddComponent<Label>("Hello", 24);
        caption->color = {0.3f, 0, 0, 1};
        MakeImage(s, main, "Footer", {0, 1200, 720, 80}, {0.4f, 0, 0, 1});
        // Hidden, Off and Clear are three separate reasons to be left out: an inactive object, a
        // disabled image and a colour with zero alpha.
        MakeImage(s, main, "Hidden", {0, 0, 10, 10}, {0.5f, 0, 0, 1}).Object().SetActive(false);
        MakeImage(s, main, "Off", {0, 0, 10, 10}, {0.6f, 0, 0, 1}).SetEnabled(false);
        MakeImage(s, main, "Clear", {0, 0, 10, 10}, {0.7f, 0, 0, 0});
        // Not under a canvas: not interface.
        MakeImage(s, s.CreateObject("Loose"), "Stray", {0, 0, 10, 10}, {0.8f, 0, 0, 1});
    });
    DrawList list;
    GatherUi(scene, list);
    EXPECT_EQ(Reds(list), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.9f}));

    const auto& text = std::get<UiTextDraw>(list.ui[2]);
    EXPECT_EQ(text.text, "Hello");
    // The caption sits at (0, 200) in a panel at (10, 10), which gives (10, 210).
    EXPECT_EQ((CanvasRect{text.x, text.y, text.w, text.h}), (CanvasRect{10, 210, 300, 40}));
    EXPECT_FALSE(text.clip.has_value());

    // A popping label grows its text with it.
    caption->Object().SetLocalScale({1.5f, 1.5f, 1});
    // Cleared so that index 2 is the caption as gathered after the scaling: 24 * 1.5 = 36.
    list.Clear();
    GatherUi(scene, list);
    EXPECT_FLOAT_EQ(std::get<UiTextDraw>(list.ui[2]).fontSize, 36);
}

TEST_F(UiDrawTest, ItemsInsideAScrollViewCarryItsClipAndThoseScrolledAwayAreLeftOut) {
    ScrollView* view = nullptr;
    scene.Load([&](Scene& s) {
        GameObject& canvas = MakeCanvas(s);
        GameObject& outer = MakeImage(s, canvas, "Outer", {0, 100, 720, 400}, {0.1f, 0, 0, 1}).Object();
        view = &outer.AddComponent<ScrollView>();
        GameObject& content = MakeBox(s, outer, "Content", {0, 0, 720, 0});
        content.AddComponent<VerticalLayout>();
        view->content = &content;
        for (int i = 0; i < 6; ++i) MakeImage(s, content, "Row", {0, 0, 700, 100}, {0.2f + 0.1f * static_cast<float>(i), 0, 0, 1});
        // A scroll view inside the first row clips to both.
        GameObject& inner = MakeBox(s, *content.Children()[0], "Inner", {600, 50, 200, 200});
        inner.AddComponent<ScrollView>();
        MakeImage(s, inner, "Deep", {0, 0, 200, 200}, {0.9f, 0, 0, 1});
    });
    DrawList list;
    GatherUi(scene, list);
    // Rows 4 and 5 lie below the viewport.
    ASSERT_EQ(Reds(list), (std::vector<float>{0.1f, 0.2f, 0.9f, 0.3f, 0.4f, 0.5f}));
    const CanvasRect viewport{0, 100, 720, 400};
    // The image on the view's own object is not clipped by that view, only what lies below it.
    EXPECT_FALSE(std::get<UiRectDraw>(list.ui[0]).clip.has_value());
    EXPECT_EQ(std::get<UiRectDraw>(list.ui[1]).clip, viewport);
    // Row 0 is centred at x 10, so the inner view starts at (610, 150). The outer viewport ends at
    // x 720, which leaves 720 - 610 = 110 of the width and the full 200 of the height.
    EXPECT_EQ(std::get<UiRectDraw>(list.ui[2]).clip, (CanvasRect{610, 150, 110, 200}));
    EXPECT_EQ(std::get<UiRectDraw>(list.ui[5]).clip, viewport);

    // Row 0 moves to -50..50, clear of the viewport's top at 100, while Deep spans 0..200 and
    // still reaches in. Rows 4 and 5 now start at 350 and 450, above the bottom edge at 500.
    view->SetScrollPosition(150);
    list.Clear();
    GatherUi(scene, list);
    // Row 0 has gone above the viewport but what hangs below it still shows;
    // rows 4 and 5 have come in.
    EXPECT_EQ(Reds(list), (std::vector<float>{0.1f, 0.9f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f}));
}

TEST_F(UiDrawTest, ImagesCarryTheirFillPictureAndButtonTint) {
    Picture coin{"coin", {}};
    Image* image = nullptr;
    scene.Load([&](Scene& s) {
        GameObject& canvas = MakeCanvas(s);
        image = &MakeImage(s, canvas, "Bar", {0, 0, 100, 20}, {1, 1, 1, 1});
        image->fillAmount = 0.25f;
        image->fillMethod = FillMethod::Radial360;
        image->cornerRadius = 4;
        image->picture = &coin;
        image->Object().AddComponent<Button>().SetInteractable(false);
    });
    DrawList list;
    GatherUi(scene, list);
    ASSERT_EQ(list.ui.size(), 1u);
    const auto& d = std::get<UiRectDraw>(list.ui[0]);
    EXPECT_FLOAT_EQ(d.fill, 0.25f);
    EXPECT_EQ(d.fillMethod, FillMethod::Radial360);
    EXPECT_FLOAT_EQ(d.cornerRadius, 4);
    EXPECT_EQ(d.picture, &coin);
    // White times the tint is the tint itself, so the constant can be compared directly. The tint
    // goes into the drawn item and leaves the image's own colour alone.
    EXPECT_EQ(d.color, Button::kNotInteractableTint);
    EXPECT_EQ(image->color, (Color{1, 1, 1, 1}));
}

}  // namespace
}  // namespace anvil::testing
