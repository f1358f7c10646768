/*
 * Checks how a UiRect turns its anchor, pivot, size, offset and scale into a rectangle on the
 * canvas, and how points travel between canvas space and a rect's local space. The tests build
 * small object trees under a canvas and compare against numbers worked out by hand for 720 by 1280
 * units, with y growing downwards. They go from a single rect, through scaled parents, to placing
 * a rect by a canvas point.
 */
#include "UiFixture.h"

#include "engine/ui/UiFrame.h"

namespace anvil::testing {
namespace {

using UiRectTest = UiTest;

// The tolerance absorbs float rounding. EXPECT rather than ASSERT lets a wrong case report each
// number that is off and the remaining cases still run.
void ExpectRect(CanvasRect actual, CanvasRect expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.w, expected.w, 1e-3f) << what;
    EXPECT_NEAR(actual.h, expected.h, 1e-3f) << what;
}

TEST_F(UiRectTest, RectFollowsAnchorPivotOffsetScaleAndStretch) {
    struct Case {
        const char* name;
        UiRect rect;
        Vec2 position;
        Vec2 scale;
        CanvasRect expected;
    };
    // The insets come in the order left, top, right, bottom: 720 - 10 - 30 = 680 wide and 1280 -
    // 20 - 40 = 1220 high.
    UiRect stretchedBoth = UiRect::Stretched(10, 20, 30, 40);
    UiRect stretchedAcross({0, 0}, {0, 0}, {0, 60});
    // Only the width stretches, so the height stays 60 while the zero width gives way to 680. The
    // offset still counts: left 10 plus 5 gives x = 15.
    stretchedAcross.stretchWidth = true;
    stretchedAcross.left = 10;
    stretchedAcross.right = 30;
    // On an unstretched axis the edge is anchor * canvas size + offset - pivot * scaled size.
    // Scaled about a top-centre pivot, x = 360 - 0.5 * 400 = 160. With scale -1 and pivot 0 the
    // box runs from 360 back to 260, and is reported from 260 with a positive width.
    const Case cases[] = {
        {"centred", UiRect({0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}), {0, 0}, {1, 1}, {310, 615, 100, 50}},
        {"top-left offset", UiRect({0, 0}, {0, 0}, {100, 50}), {10, 20}, {1, 1}, {10, 20, 100, 50}},
        {"bottom-right inward", UiRect({1, 1}, {1, 1}, {100, 50}), {-10, -20}, {1, 1}, {610, 1210, 100, 50}},
        {"scaled about a top-centre pivot", UiRect({0.5f, 0}, {0.5f, 0}, {200, 100}), {0, 0}, {2, 0.5f}, {160, 0, 400, 50}},
        {"pivot off centre, anchor elsewhere", UiRect({0.25f, 0.5f}, {1, 0}, {100, 100}), {0, 0}, {1, 1}, {80, 640, 100, 100}},
        {"stretched with insets", stretchedBoth, {0, 0}, {1, 1}, {10, 20, 680, 1220}},
        {"stretched across, shifted", stretchedAcross, {5, 7}, {1, 1}, {15, 7, 680, 60}},
        {"negative scale mirrors in place", UiRect({0.5f, 0.5f}, {0, 0}, {100, 50}), {0, 0}, {-1, 1}, {260, 640, 100, 50}},
    };
    for (const Case& c : cases) {
        GameObject& canvas = MakeCanvas(scene, c.name);
        GameObject& o = scene.CreateObject("O", &canvas);
        o.AddComponent<UiRect>(c.rect);
        o.SetLocalPosition({c.position.x, c.position.y, 0});
        o.SetLocalScale({c.scale.x, c.scale.y, 1});
        ExpectRect(o.GetComponent<UiRect>()->WorldRect(), c.expected, c.name);
    }
}

TEST_F(UiRectTest, ParentScaleCarriesToChildrenAndPlainParentsCountAsTheCanvas) {
    GameObject& canvas = MakeCanvas(scene);
    GameObject& panel = MakeBox(scene, canvas, "Panel", {100, 100, 200, 200});
    // The panel grows about its top-left corner to 400 by 400, so its bottom-right corner, the
    // child's anchor, lies at (500, 500).
    panel.SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("Child", &panel);
    UiRect& rect = child.AddComponent<UiRect>(Vec2{1, 1}, Vec2{0.5f, 0.5f}, Vec2{20, 10});
    // The offset is in the panel's units and doubles to -20, putting the child's centre at (480,
    // 500). Its size doubles to 40 by 20, so the rect starts at (460, 490).
    child.SetLocalPosition({-10, 0, 0});
    ExpectRect(rect.WorldRect(), {460, 490, 40, 20}, "child of a scaled panel");

    // An object without a rect in between resets to the whole canvas.
    GameObject& plain = scene.CreateObject("Plain", &panel);
    // If this offset or the panel's scale were counted, the box below would not come out at (5, 5)
    // with its size unchanged.
    plain.SetLocalPosition({300, 300, 0});
    GameObject& underPlain = MakeBox(scene, plain, "UnderPlain", {5, 5, 30, 30});
    ExpectRect(underPlain.GetComponent<UiRect>()->WorldRect(), {5, 5, 30, 30}, "under a plain object");

    // A canvas's own rect is the whole canvas, wherever its object is.
    canvas.SetLocalPosition({50, 50, 0});
    canvas.AddComponent<UiRect>(Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{10, 10});
    ExpectRect(canvas.GetComponent<UiRect>()->WorldRect(), {0, 0, 720, 1280}, "canvas");
    ExpectRect(rect.WorldRect(), {460, 490, 40, 20}, "child after the canvas moved");
}

TEST_F(UiRectTest, CanvasPointsConvertToLocalSpaceAndBack) {
    GameObject& canvas = MakeCanvas(scene);
    UiRect& canvasRect = canvas.AddComponent<UiRect>();  // pivot at the centre
    GameObject& panel = MakeBox(scene, canvas, "Panel", {100, 100, 200, 200});
    panel.SetLocalScale({2, 2, 1});
    GameObject& child = scene.CreateObject("Child", &panel);
    UiRect& rect = child.AddComponent<UiRect>(Vec2{1, 1}, Vec2{0.5f, 0.5f}, Vec2{20, 10});
    child.SetLocalPosition({-10, 0, 0});

    // Local space is unscaled and relative to the pivot: the scaled rect's
    // top-left corner is the unscaled corner.
    Vec2 corner = rect.CanvasToLocal({460, 490});
    // (460 - 480) / 2 = -10 across and (490 - 500) / 2 = -5 down.
    EXPECT_NEAR(corner.x, -10, 1e-4f);
    EXPECT_NEAR(corner.y, -5, 1e-4f);
    Vec2 centre = canvasRect.CanvasToLocal({360, 640});
    EXPECT_NEAR(centre.x, 0, 1e-4f);
    EXPECT_NEAR(centre.y, 0, 1e-4f);

    // The round trip has to hold outside a rect as well: (0, 0) lies in neither the panel nor the
    // child.
    for (UiRect* r : {&canvasRect, panel.GetComponent<UiRect>(), &rect})
        for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 987.25f}, Vec2{719, 3}}) {
            Vec2 back = r->LocalToCanvas(r->CanvasToLocal(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f) << r->Object().Name();
            EXPECT_NEAR(back.y, p.y, 1e-3f) << r->Object().Name();
        }
}

TEST_F(UiRectTest, SetCanvasPositionPutsThePivotUnderThePoint) {
    GameObject& canvas = MakeCanvas(scene);
    GameObject& panel = MakeBox(scene, canvas, "Panel", {100, 100, 200, 200});
    // Different scales on the two axes make a mix-up of x and y show.
    panel.SetLocalScale({2, 0.5f, 1});
    GameObject& circle = scene.CreateObject("Circle", &panel);
    UiRect& rect = circle.AddComponent<UiRect>(Vec2{0.3f, 0.8f}, Vec2{0.5f, 0.5f}, Vec2{40, 40});
    circle.SetLocalScale({3, 3, 1});
    // The panel's place and scale and the circle's anchor all have to be undone to find the local
    // position that lands here.
    rect.SetCanvasPosition({333, 444});
    CanvasRect r = rect.WorldRect();
    // The pivot is the rect's middle, so the middle must be at the point asked for.
    EXPECT_NEAR(r.x + r.w / 2, 333, 1e-3f);
    EXPECT_NEAR(r.y + r.h / 2, 444, 1e-3f);
    EXPECT_NEAR(r.w, 40 * 2 * 3, 1e-3f);
}

}  // namespace
}  // namespace anvil::testing
