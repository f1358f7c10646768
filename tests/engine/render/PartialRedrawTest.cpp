// A frame drawn again only where it changed must show exactly what the same
// frame drawn from nothing shows: nothing stale where things moved, changed,
// came or went, and nothing lost around them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/Renderer.h"

namespace anvil {
namespace {

using testing_support::SoftwareTarget;

// Half of the 720 by 1280 canvas that Room lays its interface out for, so canvas coordinates halve
// to give pixels.
constexpr int kWidth = 360, kHeight = 640;

// The base frame for both tests. The changes below address items by index, so the order is fixed:
// solids are box, sphere, capsule, and interface items are panel, button, money label.
DrawList Room() {
    DrawList list;
    list.camera.clear = {0.1f, 0.2f, 0.3f, 1};
    list.camera.view = Mat4{};
    list.light.directional = {0.8f, 0.8f, 0.8f, 1};
    list.light.ambient = {0.2f, 0.2f, 0.2f, 1};
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, -1, 6}, Quat::Euler({20, 30, 0}), {3, 0.5f, 3}), {0.6f, 0.5f, 0.4f, 1}});
    list.solids.push_back({SolidShape::Sphere, Mat4::TRS({-1, 0.5f, 5}, Quat{}, {1, 1, 1}), {0.9f, 0.2f, 0.2f, 1}});
    list.solids.push_back({SolidShape::Capsule, Mat4::TRS({1, 0.5f, 5}, Quat{}, {0.5f, 0.5f, 0.5f}), {0.2f, 0.9f, 0.2f, 1}});
    list.particles.push_back({{0, 1, 4}, 0.2f, {1, 0.8f, 0.3f, 1}});
    // A small pool of light on the green capsule only.
    list.light.pointPosition = {1.6f, 0.5f, 4.6f};
    list.light.pointColor = {1, 0.6f, 0.3f, 1};
    list.light.pointIntensity = 1;
    // The capsule's centre is about 0.72 from the light, within reach, while the sphere's is about
    // 2.6 away. A flicker should therefore touch a small part of the picture.
    list.light.pointRange = 1.2f;
    UiRectDraw panel;
    panel.x = 0, panel.y = 800, panel.w = 720, panel.h = 480;
    // Slightly see-through, so changes in the world behind it still show; tests that need it to
    // hide them call MakePanelOpaque.
    panel.color = {0.2f, 0.15f, 0.1f, 0.9f};
    list.ui.emplace_back(panel);
    UiRectDraw button;
    button.x = 400, button.y = 900, button.w = 250, button.h = 90;
    button.color = {0.3f, 0.6f, 0.2f, 1};
    button.cornerRadius = 20;
    list.ui.emplace_back(button);
    UiTextDraw money;
    money.x = 60, money.y = 60, money.w = 600, money.h = 80;
    money.text = "1,250";
    money.fontSize = 56;
    money.align = UiTextDraw::Centre;
    money.color = {1, 1, 1, 1};
    list.ui.emplace_back(money);
    return list;
}

// One difference between two consecutive frames. Setup alters both frames alike, then apply alters
// the second, so the two differ by apply alone.
struct Change {
    const char* what;
    std::function<void(DrawList&)> apply;
    // When set, the check that less than the whole output was redrawn is left out.
    bool drawnWhole = false;  // a new view changes every pixel
    std::function<void(DrawList&)> setup = [](DrawList&) {};  // to both frames
};

// Relies on the panel being item 0; std::get throws if that item is not a rect.
void MakePanelOpaque(DrawList& l) { std::get<UiRectDraw>(l.ui[0]).color.a = 1; }

// Counts pixels whose colour differs at all. There is no tolerance, since a partial redraw must
// match exactly, and alpha is not compared.
int DifferentPixels(const SoftwareTarget& a, const SoftwareTarget& b) {
    int different = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const SDL_Color p = a.At(x, y), q = b.At(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b) ++different;
        }
    return different;
}

// Draws the frame before and the frame after with three renderers that keep their pixels, and the
// frame after alone with a new one. All four pictures must be identical.
TEST(PartialRedrawTest, AChangedFrameMatchesTheSameFrameDrawnFromNothing) {
    const Change changes[] = {
        {"nothing", [](DrawList&) {}},
        {"a solid moves", [](DrawList& l) { l.solids[1].world = Mat4::TRS({-0.4f, 0.9f, 5}, Quat{}, {1, 1, 1}); }},
        {"a solid goes", [](DrawList& l) { l.solids.erase(l.solids.begin() + 1); }},
        {"a solid comes", [](DrawList& l) {
             // Inserting at the front shifts the other solids by one place, so they have to be
             // recognised as unchanged although their indices differ.
             l.solids.insert(l.solids.begin(), {SolidShape::Box, Mat4::TRS({0, 0, 4}, Quat{}, {0.5f, 0.5f, 0.5f}), {1, 1, 0, 1}});
         }},
        {"a colour changes", [](DrawList& l) { l.solids[2].color = {0.2f, 0.2f, 0.9f, 1}; }},
        {"particles fly on", [](DrawList& l) { l.particles[0].position = {0.5f, 1.5f, 4}; }},
        {"particles end", [](DrawList& l) { l.particles.clear(); }},
        {"a text changes", [](DrawList& l) { std::get<UiTextDraw>(l.ui[2]).text = "1,310"; }},
        {"a text grows from its one rendering", [](DrawList& l) {
             auto& t = std::get<UiTextDraw>(l.ui[2]);
             // Must be taken before the size grows: the text stays rendered at 56 and is shown at
             // 56 * 1.3 = 72.8.
             t.renderFontSize = t.fontSize;
             t.fontSize *= 1.3f;
         }},
        {"a button greys", [](DrawList& l) { std::get<UiRectDraw>(l.ui[1]).color = {0.5f, 0.5f, 0.5f, 1}; }},
        {"an item goes", [](DrawList& l) { l.ui.erase(l.ui.begin() + 1); }},
        {"a pop-up comes", [](DrawList& l) {
             UiRectDraw popup;
             popup.x = 100, popup.y = 300, popup.w = 200, popup.h = 100;
             popup.color = {1, 1, 1, 0.5f};
             // Goes in between panel and button, so the items after it move one place without
             // changing.
             l.ui.insert(l.ui.begin() + 1, popup);
         }},
        {"the light changes under an opaque panel", [](DrawList& l) { l.light.ambient = {0.4f, 0.3f, 0.2f, 1}; },
         false, MakePanelOpaque},
        {"the point light flickers as the opaque panel goes", [](DrawList& l) {
             l.light.pointIntensity = 1.2f;
             // Removing the panel uncovers world pixels that were hidden in the first frame, at
             // the moment their lighting changes too.
             l.ui.erase(l.ui.begin());
         }, false, MakePanelOpaque},
        {"the camera moves", [](DrawList& l) { l.camera.view = Mat4::TRS({0.3f, 0, 0}, Quat{}, {1, 1, 1}); }, true},
        {"the light changes", [](DrawList& l) { l.light.ambient = {0.4f, 0.3f, 0.2f, 1}; }},
        {"the point light flickers", [](DrawList& l) { l.light.pointIntensity = 1.3f; }},
        {"the point light flickers as a solid moves", [](DrawList& l) {
             // Two causes in one frame: both the area the light reaches and the sphere's old and
             // new places need drawing.
             l.light.pointIntensity = 0.7f;
             l.solids[1].world = Mat4::TRS({-0.4f, 0.9f, 5}, Quat{}, {1, 1, 1});
         }},
    };
    FontLibrary fonts;
    for (const Change& change : changes) {
        // Both start from the same room, so setup and apply are the sole source of difference.
        DrawList before = Room(), after = Room();
        change.setup(before);
        change.setup(after);
        change.apply(after);

        SoftwareTarget kept(kWidth, kHeight), fresh(kWidth, kHeight), direct(kWidth, kHeight), filled(kWidth, kHeight);
        Renderer keeping(kept.Renderer(), fonts), fromNothing(fresh.Renderer(), fonts);
        // Drawn straight into an output that keeps its pixels, with no texture between.
        Renderer intoOutput(direct.Renderer(), fonts, Renderer::Output::Kept);
        // The same, with the world's opaque triangles filled into the output's pixels by the renderer itself.
        Renderer intoPixels(filled.Renderer(), fonts, Renderer::Output::Kept, [&filled] { return filled.Surface(); });
        // The second Draw is the one under test: it finds the first frame's pixels in place and
        // may redraw just part of them.
        for (Renderer* r : {&keeping, &intoOutput, &intoPixels}) {
            ASSERT_TRUE(r->Draw(before, kWidth, kHeight)) << r->LastError();
            ASSERT_TRUE(r->Draw(after, kWidth, kHeight)) << r->LastError();
        }
        // This renderer has drawn no earlier frame, so it has to draw everything and serves as the
        // reference.
        ASSERT_TRUE(fromNothing.Draw(after, kWidth, kHeight)) << fromNothing.LastError();
        EXPECT_EQ(DifferentPixels(kept, fresh), 0) << change.what;
        EXPECT_EQ(DifferentPixels(direct, fresh), 0) << change.what << ", drawn into the output";
        EXPECT_EQ(DifferentPixels(filled, fresh), 0) << change.what << ", filled into the output's pixels";
        if (!change.drawnWhole) {
            // Matching pixels alone would also pass if the renderer redrew everything, so the area
            // is checked as well.
            EXPECT_LT(keeping.LastDrawnArea(), kWidth * kHeight) << change.what << ": drawn again whole";
        }
    }
}

// Follows one renderer through successive frames and bounds the area each redraws, so partial
// drawing cannot quietly turn into full drawing.
TEST(PartialRedrawTest, OnlyWhatChangedIsDrawnAgain) {
    FontLibrary fonts;
    SoftwareTarget target(kWidth, kHeight);
    Renderer renderer(target.Renderer(), fonts);
    DrawList list = Room();
    ASSERT_TRUE(renderer.Draw(list, kWidth, kHeight));
    EXPECT_EQ(renderer.LastDrawnArea(), kWidth * kHeight) << "the first frame is drawn whole";
    ASSERT_TRUE(renderer.Draw(list, kWidth, kHeight));
    EXPECT_EQ(renderer.LastDrawnArea(), 0) << "an unchanged frame draws nothing";
    EXPECT_TRUE(renderer.LastDrawnRects().empty()) << "an unchanged frame is not shown again";
    // The label has the same number of characters, and its rect does not move.
    std::get<UiTextDraw>(list.ui[2]).text = "1,310";
    ASSERT_TRUE(renderer.Draw(list, kWidth, kHeight));
    EXPECT_GT(renderer.LastDrawnArea(), 0);
    // A tenth of the output is 23040 pixels; the label's rect of 600 by 80 canvas units is 300 by
    // 40 pixels, or 12000.
    EXPECT_LT(renderer.LastDrawnArea(), kWidth * kHeight / 10) << "a changed label costs about its own rect";
    ASSERT_FALSE(renderer.LastDrawnRects().empty());
    for (const SDL_Rect& r : renderer.LastDrawnRects()) {
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kWidth && r.y + r.h <= kHeight) << "shown rects lie in the output";
        // The label spans canvas 60 to 140, which is pixels 30 to 70, so 160 leaves ample room.
        EXPECT_LT(r.y, 160) << "the label's rect is shown, not the rest";
    }
    list.light.pointIntensity = 1.4f;
    ASSERT_TRUE(renderer.Draw(list, kWidth, kHeight));
    EXPECT_GT(renderer.LastDrawnArea(), 0);
    // An eighth is 28800 pixels. The light's short range keeps most of the room out of the redraw.
    EXPECT_LT(renderer.LastDrawnArea(), kWidth * kHeight / 8) << "a flicker costs what its light reaches";
    // What the light shades under an opaque panel is not drawn again.
    long behindTranslucent = 0;
    // The see-through case must run first, as its area is the measure for the opaque one.
    for (bool opaque : {false, true}) {
        DrawList lit = Room();
        if (opaque) MakePanelOpaque(lit);
        // A new renderer for each case has no frame to compare with, so its first Draw sets the
        // baseline and the second measures the light change.
        Renderer fresh(target.Renderer(), fonts);
        ASSERT_TRUE(fresh.Draw(lit, kWidth, kHeight));
        // Ambient light has no range and reaches all the solids, so what the opaque panel hides is
        // the part that can be saved.
        lit.light.ambient = {0.3f, 0.3f, 0.3f, 1};
        ASSERT_TRUE(fresh.Draw(lit, kWidth, kHeight));
        if (!opaque) behindTranslucent = fresh.LastDrawnArea();
        else EXPECT_LT(fresh.LastDrawnArea(), behindTranslucent * 9 / 10);
    }
    // The list is the same as at this renderer's last Draw, which would otherwise draw nothing;
    // after Invalidate the whole output is drawn again.
    renderer.Invalidate();
    ASSERT_TRUE(renderer.Draw(list, kWidth, kHeight));
    EXPECT_EQ(renderer.LastDrawnArea(), kWidth * kHeight);
}

}  // namespace
}  // namespace anvil
