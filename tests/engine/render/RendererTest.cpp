/*
 * Checks the renderer by drawing small lists into a software target and reading single pixels or
 * counting differing ones. The fixture holds a DrawList that each test fills; Target() makes the
 * surface and the Renderer, Draw() renders the list, and the projection helpers tell where a world
 * point should land. Target() therefore comes before Draw() or any of the pixel helpers. Interface
 * rects are given in canvas units, 720 across, while pixels are read in output units, so on the
 * default 360 x 640 target each canvas number is halved. The last part draws through a real window
 * renderer instead.
 */
#include "engine/render/Renderer.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include "support/TempPath.h"

#include <cstdio>
#include <memory>

#include "RenderTestSupport.h"
#include "engine/render/SdlColor.h"

namespace anvil {
namespace {

using testing_support::Brightness;
using testing_support::Describe;
using testing_support::LookAt;
using testing_support::Near;
using testing_support::SoftwareTarget;

// Three different channels, none of them 0 or 1, so that untouched background is told apart from
// the pure reds, greens, blues and whites the tests draw.
constexpr Color kClear{0.1f, 0.2f, 0.3f, 1.0f};
const SDL_Color kClearPixel = ToSdlColor(kClear);
const SDL_Color kBarPixel = ToSdlColor(kLetterboxColor);

class RendererTest : public testing::Test {
protected:
    // One font library serves the whole suite. Each fixture's Renderer is given a reference to it,
    // so it is freed only after the last test has destroyed its fixture.
    static void SetUpTestSuite() { fonts_ = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts_.reset(); }

    RendererTest() {
        list_.camera.clear = kClear;
        list_.camera.view = Mat4{};  // at the origin looking along +z
        // Directional and ambient add up to 1. Tests set the light's direction themselves where
        // the shading matters.
        list_.light.directional = {0.8f, 0.8f, 0.8f, 1};
        list_.light.ambient = {0.2f, 0.2f, 0.2f, 1};
    }

    // Half the canvas size: the canvas fills the output with no bars.
    SoftwareTarget& Target(int width = 360, int height = 640) {
        target_ = std::make_unique<SoftwareTarget>(width, height);
        renderer_ = std::make_unique<Renderer>(target_->Renderer(), *fonts_);
        return *target_;
    }
    void Draw() {
        // A failed ASSERT_TRUE returns from this helper only, so the calling test still goes on to
        // its pixel checks.
        ASSERT_TRUE(renderer_->Draw(list_, target_->Width(), target_->Height())) << renderer_->LastError();
    }
    // Rebuilds the projection from the canvas rect in output pixels and the camera as it is now,
    // so change list_.camera before asking where a point lands.
    WorldProjection Projection() const {
        CanvasFit fit = CanvasFit::For(target_->Width(), target_->Height());
        return WorldProjection(list_.camera, {fit.offsetX, fit.offsetY, fit.Width(), fit.Height()});
    }
    Vec2 ScreenOf(Vec3 world) const {
        // A point that cannot be projected fails the test but yields {0, 0}, so the caller goes on
        // with a usable value.
        auto p = Projection().ProjectWorld(world);
        EXPECT_TRUE(p.has_value());
        return p ? p->screen : Vec2{};
    }
    // Every pixel outside the canvas rect `r` (output pixels) is `expected`.
    int CountDifferentOutside(SDL_Rect r, SDL_Color expected) const {
        int different = 0;
        for (int y = 0; y < target_->Height(); ++y)
            for (int x = 0; x < target_->Width(); ++x) {
                // The rect is half open: {50, 100, 100, 100} covers columns 50 to 149, and column
                // 150 already counts as outside.
                bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
                if (!inside && !Near(target_->At(x, y), expected)) ++different;
            }
        return different;
    }
    // Counts the pixels within `r` that differ from `background`. Unlike the loop over the
    // outside, this one walks `r` itself, so `r` must lie wholly within the target.
    int CountDifferentInside(SDL_Rect r, SDL_Color background) const {
        int different = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (!Near(target_->At(x, y), background)) ++different;
        return different;
    }

    // Builds a solid from the unit mesh by scale, rotation and position. The scale is the full
    // size of a box: {3, 3, 3} spans 1.5 units to each side of its position.
    static SolidDraw Solid(SolidShape shape, Vec3 position, Vec3 degrees, Vec3 scale, Color color) {
        return {shape, Mat4::TRS(position, Quat::Euler(degrees), scale), color};
    }

    static std::unique_ptr<FontLibrary> fonts_;
    // Declared before renderer_ so that, when the fixture is destroyed, the Renderer goes before
    // the SDL renderer it was given.
    std::unique_ptr<SoftwareTarget> target_;
    std::unique_ptr<Renderer> renderer_;
    DrawList list_;
};

std::unique_ptr<FontLibrary> RendererTest::fonts_;

// ---- The 3D room ----

TEST_F(RendererTest, RedBoxIsRedAtTheCentreWithItsLitFaceBrighter) {
    SoftwareTarget& target = Target();
    // Turned 30 degrees about y: the face toward -z covers the centre, the +x
    // face shows to its right. The light shines straight onto the +x face.
    Quat turn = Quat::Euler({0, 30, 0});
    Vec3 centre{0, 0, 3};
    list_.solids.push_back(Solid(SolidShape::Box, centre, {0, 30, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1}));
    // The two normals are at right angles, so light along -litNormal meets the +x face head on and
    // only grazes the face toward the camera.
    Vec3 litNormal = turn * Vec3{1, 0, 0};
    Vec3 shadowNormal = turn * Vec3{0, 0, -1};
    list_.light.directionalDir = -litNormal;
    Draw();

    // (180, 320) is the middle of the 360 x 640 output, where the camera's axis meets the screen.
    // Red is compared with twice the other channels rather than a fixed value, since shading
    // scales the whole colour.
    SDL_Color middle = target.At(180, 320);
    EXPECT_GT(middle.r, 2 * middle.g) << Describe(middle);
    EXPECT_GT(middle.r, 2 * middle.b) << Describe(middle);
    // The box has a side of 1, so half a unit along a normal from its centre gives the middle of
    // that face.
    SDL_Color lit = target.At(ScreenOf(centre + litNormal * 0.5f));
    SDL_Color shadowed = target.At(ScreenOf(centre + shadowNormal * 0.5f));
    EXPECT_GT(lit.r, shadowed.r + 60) << "lit " << Describe(lit) << " shadowed " << Describe(shadowed);
    EXPECT_TRUE(Near(target.At(20, 20), kClearPixel)) << "the box must not reach the corner";
}

TEST_F(RendererTest, NearerSolidCoversFartherOneWhateverTheListOrder) {
    SoftwareTarget& target = Target();
    SolidDraw nearRed = Solid(SolidShape::Sphere, {0, 0, 3}, {}, {1, 1, 1}, {1, 0, 0, 1});
    SolidDraw farBlue = Solid(SolidShape::Box, {0, 0, 6}, {0, 20, 0}, {3, 3, 3}, {0, 0, 1, 1});
    // Light travelling along +z falls on the sides the camera sees.
    list_.light.directionalDir = {0, 0, 1};
    // Both orders must give the same picture, which a renderer painting in list order would fail:
    // with the red sphere first, the blue box would end up over it.
    for (bool nearFirst : {true, false}) {
        list_.solids = nearFirst ? std::vector{nearRed, farBlue} : std::vector{farBlue, nearRed};
        Draw();
        SDL_Color middle = target.At(180, 320);
        EXPECT_GT(middle.r, 150) << "near first: " << nearFirst << " " << Describe(middle);
        EXPECT_LT(middle.b, 30) << "near first: " << nearFirst << " " << Describe(middle);
        // This point sits just beside the sphere as seen from the origin: 1.1 / 4.5 is about 0.24
        // sideways per unit of depth, while the sphere of radius 0.5 at depth 3 reaches only about
        // 0.17. The box, 1.5 to each side, still covers it.
        SDL_Color beside = target.At(ScreenOf({1.1f, 0, 4.5f}));
        EXPECT_GT(beside.b, 100) << "the far box shows beside the sphere " << Describe(beside);
    }
}

TEST_F(RendererTest, FloorReachingBehindTheCameraIsCutAtTheNearPlane) {
    SoftwareTarget& target = Target();
    // From 4 units behind the camera to 8 in front, just below eye height.
    list_.solids.push_back(Solid(SolidShape::Box, {0, -1, 2}, {}, {6, 0.2f, 12}, {0.2f, 0.9f, 0.2f, 1}));
    list_.light.directionalDir = {0, -1, 0};
    Draw();
    SDL_Color bottom = target.At(180, 630);
    EXPECT_GT(bottom.g, 150) << "the floor runs under the camera " << Describe(bottom);
    // The level camera puts the horizon at row 320. Corners behind the camera would be mirrored to
    // above it if they were divided by their negative depth, so stray floor pixels in these rows
    // mean the near cut failed.
    for (int y = 0; y < 300; y += 10)
        ASSERT_TRUE(Near(target.At(180, y), kClearPixel))
            << "nothing may show above the horizon, row " << y << " " << Describe(target.At(180, y));
}

TEST_F(RendererTest, SolidsBehindTheCameraOrBeyondFarPlaneAreNotDrawn) {
    Target();
    // The second box starts at depth 39.5, well past this far plane, and is wide enough to be
    // plainly visible if it were drawn. The first one spans z -4 to -2.
    list_.camera.farPlane = 20;
    list_.solids.push_back(Solid(SolidShape::Box, {0, 0, -3}, {}, {2, 2, 2}, {1, 1, 1, 1}));
    list_.solids.push_back(Solid(SolidShape::Box, {0, 0, 40}, {}, {20, 20, 1}, {1, 1, 1, 1}));
    Draw();
    EXPECT_EQ(CountDifferentInside({0, 0, 360, 640}, kClearPixel), 0);
}

TEST_F(RendererTest, MirroredSolidStillShowsItsOutside) {
    SoftwareTarget& target = Target();
    list_.light.directionalDir = {0, 0, 1};
    // A scale of -1 along x reverses the winding of each triangle on screen. Choosing the visible
    // side by winding alone would then drop the front and show the unlit inside.
    list_.solids.push_back(Solid(SolidShape::Cylinder, {0, 0, 4}, {}, {-1, 1, 1}, {1, 1, 1, 1}));
    Draw();
    // Brightness adds three channels, so full white is 765 and the clear colour about 153.
    EXPECT_GT(Brightness(target.At(180, 320)), 400) << Describe(target.At(180, 320));
}

TEST_F(RendererTest, PointLightBrightensWithItsIntensityWithinItsRange) {
    SoftwareTarget& target = Target();
    // With the directional light black and a weak ambient, any change in brightness comes from the
    // point light.
    list_.light.directional = {0, 0, 0, 1};
    list_.light.ambient = {0.1f, 0.1f, 0.1f, 1};
    list_.light.pointColor = {1, 0.6f, 0.2f, 1};
    // The box's front face is at z = 2.5, so the light hangs one unit before it, inside the range
    // of 4.
    list_.light.pointPosition = {0, 0, 1.5f};
    list_.light.pointRange = 4;
    list_.solids.push_back(Solid(SolidShape::Box, {0, 0, 3}, {}, {1, 1, 1}, {1, 1, 1, 1}));
    // Draws the same scene again with only the intensity changed and returns the brightness at the
    // centre.
    auto brightnessAt = [&](float intensity) {
        list_.light.pointIntensity = intensity;
        Draw();
        return Brightness(target.At(180, 320));
    };
    int off = brightnessAt(0);
    int dim = brightnessAt(0.5f);
    int bright = brightnessAt(1.5f);
    EXPECT_LT(off, dim);
    EXPECT_LT(dim, bright);
    // Now 12.5 units from the front face. The result must equal the unlit one exactly, whatever
    // the intensity, so there is no tolerance here.
    list_.light.pointPosition = {0, 0, -10};  // out of range
    EXPECT_EQ(brightnessAt(1.5f), off);
}

TEST_F(RendererTest, ParticlesAndWorldTextsShowInFrontOfSolids) {
    SoftwareTarget& target = Target();
    // The box's front is at depth 7.5, behind both the particle and the text, and covers the
    // background around them.
    list_.solids.push_back(Solid(SolidShape::Box, {0, 0, 8}, {}, {6, 6, 1}, {0, 0, 1, 1}));
    list_.particles.push_back({{0, 0, 3}, 0.4f, {1, 1, 0, 1}});
    list_.worldTexts.push_back({{0, -1, 3}, "+25", 0.5f, {1, 1, 1, 1}});
    Draw();
    SDL_Color spark = target.At(180, 320);
    EXPECT_TRUE(Near(spark, {255, 255, 0, 255})) << Describe(spark);
    // The particle is a square about 0.4 units across at depth 3.
    float halfPixels = 0.2f * Projection().PixelsPerUnitAt(3);
    EXPECT_TRUE(Near(target.At(static_cast<int>(180 + halfPixels - 2), static_cast<int>(320 - halfPixels + 2)),
                     {255, 255, 0, 255}));
    EXPECT_FALSE(Near(target.At(static_cast<int>(180 + halfPixels + 3), 320), {255, 255, 0, 255}));

    Vec2 label = ScreenOf({0, -1, 3});
    float textPixels = 0.5f * Projection().PixelsPerUnitAt(3);
    // Searches two text heights to each side of the projected point and one above and below it, so
    // the exact glyph positions do not matter.
    SDL_Rect around{static_cast<int>(label.x - 2 * textPixels), static_cast<int>(label.y - textPixels),
                    static_cast<int>(4 * textPixels), static_cast<int>(2 * textPixels)};
    int whitish = 0;
    for (int y = around.y; y < around.y + around.h; ++y)
        for (int x = around.x; x < around.x + around.w; ++x)
            if (Brightness(target.At(x, y)) > 600) ++whitish;
    EXPECT_GT(whitish, 20) << "the world text must be drawn around its projected point";
}

TEST_F(RendererTest, OrthographicCameraKeepsSizeOverDepth) {
    SoftwareTarget& target = Target();
    list_.camera.orthographic = true;
    list_.camera.orthoSize = 4;  // 8 units over the 640 rows: 80 pixels a unit
    list_.light.directionalDir = {0, 0, 1};
    // Counts the columns along the middle row that are not background, which is the box's width in
    // pixels. Perspective would make the box at depth 60 about twenty times narrower than at depth
    // 3; here both must be 80, give or take the edge pixels.
    auto widthAt = [&](float depth) {
        list_.solids = {Solid(SolidShape::Box, {0, 0, depth}, {}, {1, 1, 1}, {1, 1, 1, 1})};
        Draw();
        int width = 0;
        for (int x = 0; x < 360; ++x)
            if (!Near(target.At(x, 320), kClearPixel)) ++width;
        return width;
    };
    EXPECT_NEAR(widthAt(3), 80, 2);
    EXPECT_NEAR(widthAt(60), 80, 2);
}

// ---- The interface ----

TEST_F(RendererTest, HorizontalHalfFillCoversOnlyTheLeftHalf) {
    // A polygon with the corners of the unit square covers the whole rect, so the picture must
    // give the same result as the plain rect and the same checks serve both.
    Picture square{"square", {{PictureShape::Polygon, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {}, 0, 0, {1, 1, 1, 1}}}};
    // The casts give both entries one type, which a braced list in a range-based for needs. A null
    // picture means a plain rect.
    for (const Picture* picture : {static_cast<const Picture*>(nullptr), static_cast<const Picture*>(&square)}) {
        SoftwareTarget& target = Target();
        UiRectDraw rect;
        rect.x = 100, rect.y = 200, rect.w = 400, rect.h = 200;  // output 50..250 x 100..200
        rect.color = {1, 0, 0, 1};
        // Half of the output width of 200 leaves 50..150 filled, so column 148 is still red and
        // column 150 is background again.
        rect.fill = 0.5f;
        rect.picture = picture;
        list_.ui = {rect};
        Draw();
        const char* what = picture ? "picture" : "plain rect";
        EXPECT_TRUE(Near(target.At(60, 150), {255, 0, 0, 255})) << what;
        EXPECT_TRUE(Near(target.At(148, 150), {255, 0, 0, 255})) << what;
        EXPECT_EQ(CountDifferentOutside({50, 100, 100, 100}, kClearPixel), 0) << what;
        EXPECT_EQ(CountDifferentInside({151, 100, 99, 100}, kClearPixel), 0) << what << ": right half must stay empty";
    }
}

TEST_F(RendererTest, RadialFillSweepsClockwiseFromTheTop) {
    SoftwareTarget& target = Target();
    UiRectDraw dial;
    dial.x = 200, dial.y = 400, dial.w = 200, dial.h = 200;  // output 100..200 x 200..300
    dial.color = {0, 1, 0, 1};
    // A quarter of the circle is 90 degrees: clockwise from the top, that is the top-right
    // quarter, output 150..200 x 200..250, with (175, 225) in its middle.
    dial.fill = 0.25f;
    dial.fillMethod = FillMethod::Radial360;
    list_.ui = {dial};
    Draw();
    EXPECT_TRUE(Near(target.At(175, 225), {0, 255, 0, 255})) << "top-right quarter";
    // The empty areas stop short of the dial's centre lines, leaving out columns 149 and 150 and
    // row 250, where the edge of the sweep may touch pixels.
    EXPECT_EQ(CountDifferentInside({100, 200, 49, 100}, kClearPixel), 0) << "left half";
    EXPECT_EQ(CountDifferentInside({151, 251, 49, 49}, kClearPixel), 0) << "bottom-right quarter";
}

TEST_F(RendererTest, PictureShapesAreTintedByTheRectColour) {
    SoftwareTarget& target = Target();
    // Picture coordinates are fractions of the rect. In the 100 pixel wide output rect the circle
    // has its centre at (50, 50) and a radius of 40, so (3, 3), some 66 pixels away, stays
    // background.
    Picture dot{"dot", {{PictureShape::Circle, {}, {0.5f, 0.5f}, 0.4f, 0, {1, 1, 0.5f, 1}}}};
    UiRectDraw icon;
    icon.x = 0, icon.y = 0, icon.w = 200, icon.h = 200;
    icon.color = {1, 0.5f, 1, 1};
    // The rect keeps only a pointer, so the picture has to outlive Draw().
    icon.picture = &dot;
    list_.ui = {icon};
    Draw();
    // Picture and rect colours are multiplied: green is 1 * 0.5 and blue 0.5 * 1, each giving 128,
    // while red stays at 255.
    EXPECT_TRUE(Near(target.At(50, 50), {255, 128, 128, 255})) << Describe(target.At(50, 50));
    EXPECT_TRUE(Near(target.At(3, 3), kClearPixel)) << "outside the circle, inside the rect";
}

TEST_F(RendererTest, LabelDrawsInsideItsRectOnlyAndFollowsItsAlignment) {
    // One alignment and the band in which the ink's average position must fall, 0 being the left
    // edge of the rect and 1 the right edge.
    struct AlignCase {
        UiTextDraw::Align align;
        float inkFrom, inkTo;  // where the ink's middle must fall, as a fraction of the width
    };
    const AlignCase cases[] = {{UiTextDraw::Left, 0, 0.33f}, {UiTextDraw::Centre, 0.4f, 0.6f}, {UiTextDraw::Right, 0.67f, 1}};
    for (const AlignCase& c : cases) {
        SoftwareTarget& target = Target();
        UiTextDraw label;
        label.x = 40, label.y = 300, label.w = 640, label.h = 120;  // output 20..340 x 150..210
        label.text = "Forge";
        label.fontSize = 60;
        label.color = {1, 1, 1, 1};
        label.align = c.align;
        // The centred case is drawn in bold, so the loop covers both weights.
        label.bold = c.align == UiTextDraw::Centre;
        list_.ui = {label};
        Draw();
        const SDL_Rect rect{20, 150, 320, 60};
        EXPECT_EQ(CountDifferentOutside(rect, kClearPixel), 0) << "align " << c.align;
        // Sums the x of each pixel that differs from the background. The average, made relative to
        // the rect, gives the middle of the ink: an average x of 180 becomes (180 - 20) / 320 =
        // 0.5.
        long inkX = 0, ink = 0;
        for (int y = rect.y; y < rect.y + rect.h; ++y)
            for (int x = rect.x; x < rect.x + rect.w; ++x)
                if (!Near(target.At(x, y), kClearPixel)) inkX += x, ++ink;
        // Must come before the division below, which needs a count above zero, and also shows that
        // the text was drawn at all.
        ASSERT_GT(ink, 200) << "align " << c.align;
        float middle = (static_cast<float>(inkX) / static_cast<float>(ink) - rect.x) / rect.w;
        EXPECT_GE(middle, c.inkFrom) << "align " << c.align;
        EXPECT_LE(middle, c.inkTo) << "align " << c.align;
    }
}

TEST_F(RendererTest, ClipRectHidesEverythingOutsideIt) {
    SoftwareTarget& target = Target();
    UiRectDraw row;
    row.x = 0, row.y = 0, row.w = 720, row.h = 1280;
    row.color = {1, 1, 1, 1};
    // The clip is in canvas units, like the rect it cuts, and does not change where the rect or
    // its text is laid out.
    row.clip = CanvasRect{100, 100, 200, 300};  // output 50..150 x 50..200
    UiTextDraw text;
    text.x = 0, text.y = 0, text.w = 720, text.h = 400;
    text.text = "A long line of text that spills";
    text.fontSize = 80;
    text.color = {1, 0, 0, 1};
    text.clip = row.clip;
    // Copies of the white, canvas-sized row whose clips leave nothing to see. If an off-canvas or
    // zero-width clip were taken to mean no clip, either one would turn the whole output white and
    // fail the count outside.
    UiRectDraw hidden = row;
    hidden.clip = CanvasRect{800, 0, 100, 100};  // entirely off the canvas
    UiRectDraw empty = row;
    empty.clip = CanvasRect{300, 300, 0, 50};
    list_.ui = {row, text, hidden, empty};
    Draw();
    EXPECT_EQ(CountDifferentOutside({50, 50, 100, 150}, kClearPixel), 0);
    EXPECT_TRUE(Near(target.At(55, 190), {255, 255, 255, 255}));
    // The row alone would make this area pure white, so any other pixel in it comes from the red
    // text.
    EXPECT_GT(CountDifferentInside({50, 50, 100, 150}, {255, 255, 255, 255}), 0) << "the text shows inside the clip";
}

TEST_F(RendererTest, UiItemsPaintInListOrder) {
    SoftwareTarget& target = Target();
    UiRectDraw back;
    back.x = 0, back.y = 0, back.w = 720, back.h = 400;
    back.color = {1, 0, 0, 1};
    UiTextDraw text;
    text.x = 0, text.y = 0, text.w = 720, text.h = 400;
    text.text = "MMMMMMMM";
    text.fontSize = 120;
    text.align = UiTextDraw::Centre;
    text.color = {1, 1, 1, 1};
    UiRectDraw cover = back;
    // The right half of the canvas, output columns 180 to 359. The centred text runs across the
    // middle, so this rect has glyphs to hide.
    cover.x = 360, cover.w = 360;
    cover.color = {0, 0, 1, 1};
    list_.ui = {back, text, cover};
    Draw();
    int whiteLeft = 0, notBlueRight = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 360; ++x) {
            // White glyphs add up to 765 and the bare red rect to 255, so 600 separates text from
            // its backdrop even with some blending at the edges.
            if (x < 180 && Brightness(target.At(x, y)) > 600) ++whiteLeft;
            if (x >= 180 && !Near(target.At(x, y), {0, 0, 255, 255})) ++notBlueRight;
        }
    EXPECT_GT(whiteLeft, 200) << "the text lies over the rect before it";
    EXPECT_EQ(notBlueRight, 0) << "the rect after the text covers it";
}

// ---- Fitting the canvas into the output ----

struct FitCase {
    int width, height;
    float scale, offsetX, canvasHeight;
};

TEST(CanvasFitTest, CanvasFitsWholeAndGrowsTallerOnTallOutputs) {
    // The scale is the smaller of width / 720 and height / 1280. For 1920 x 1080 that is 1080 /
    // 1280 = 0.84375; the canvas is 607.5 pixels wide and (1920 - 607.5) / 2 = 656.25 remain on
    // each side. For 1080 x 2340 the width decides with 1.5, and the canvas grows to 2340 / 1.5 =
    // 1560.
    const FitCase cases[] = {
        {720, 1280, 1, 0, 1280},
        {360, 640, 0.5f, 0, 1280},
        {1440, 1280, 1, 360, 1280},            // wide: the room shows left and right
        {1920, 1080, 0.84375f, 656.25f, 1280}, // landscape monitor
        {720, 1600, 1, 0, 1600},               // tall: the canvas reaches both edges
        {1080, 2340, 1.5f, 0, 1560},           // 9 : 19.5 phone
        {1000, 640, 0.5f, 320, 1280},
    };
    for (const FitCase& c : cases) {
        CanvasFit fit = CanvasFit::For(c.width, c.height);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_NEAR(fit.canvasHeight, c.canvasHeight, 1e-3f);
        Vec2 topLeft = fit.CanvasToOutput({0, 0});
        Vec2 bottomRight = fit.CanvasToOutput(fit.CanvasSize());
        EXPECT_NEAR(topLeft.x, c.offsetX, 1e-3f);
        EXPECT_NEAR(topLeft.y, 0, 1e-3f);
        EXPECT_NEAR(bottomRight.x, c.width - c.offsetX, 1e-3f);
        EXPECT_NEAR(bottomRight.y, c.height, 1e-2f);
        // The two mappings must undo each other, at any scale and offset.
        Vec2 back = fit.OutputToCanvas(fit.CanvasToOutput({123, 456}));
        EXPECT_NEAR(back.x, 123, 1e-3f);
        EXPECT_NEAR(back.y, 456, 1e-3f);
    }
    // Here the scale is 1 and the offset 360, so x becomes 10 - 360 = -350. Points beside the
    // canvas are not clamped to its edge.
    Vec2 beside = CanvasFit::For(1440, 1280).OutputToCanvas({10, 640});
    EXPECT_LT(beside.x, 0) << "a point left of the canvas lies left of it";
}

TEST_F(RendererTest, WideOutputShowsTheWorldBesideTheCanvasAndKeepsTheInterfaceInIt) {
    SoftwareTarget& target = Target(1000, 640);  // canvas at 320..680
    UiRectDraw panel;
    panel.x = 0, panel.y = 1000, panel.w = 720, panel.h = 280;
    panel.color = {1, 1, 1, 1};
    UiRectDraw offCanvas = panel;
    offCanvas.x = -300, offCanvas.w = 200;
    list_.ui = {panel, offCanvas};
    list_.solids.push_back(Solid(SolidShape::Box, {0, 0, 1}, {}, {50, 50, 1}, {1, 0, 0, 1}));  // fills the view
    Draw();
    // The points lie near both outer edges and one pixel left of the canvas, level with the panel.
    // Requiring green below 10 rules out the clear colour, whose green is about 51, as well as the
    // white panel.
    for (auto [x, y] : {std::pair{5, 320}, {319, 600}, {995, 100}}) {
        SDL_Color c = target.At(x, y);
        EXPECT_TRUE(c.r > 40 && c.g < 10) << "the 3D view fills the output at " << x << "," << y << " " << Describe(c);
    }
    // The panel spans output columns 320 to 679, so these two lie just inside its ends.
    EXPECT_TRUE(Near(target.At(321, 600), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(target.At(678, 600), {255, 255, 255, 255}));
    EXPECT_EQ(renderer_->Fit().offsetX, 320);
}

TEST_F(RendererTest, TallOutputPlacesTheInterfaceDownToItsBottomEdge) {
    SoftwareTarget& target = Target(360, 780);  // a 9 : 19.5 phone at half scale: canvas 720 x 1560
    UiRectDraw bottomBar;
    // In output pixels the bar covers rows 730 to 779, so row 775 is in it and row 725 just above.
    // It starts below 1280, so it can be seen only if the canvas has grown with the output.
    bottomBar.x = 0, bottomBar.y = 1460, bottomBar.w = 720, bottomBar.h = 100;
    bottomBar.color = {1, 1, 1, 1};
    list_.ui = {bottomBar};
    Draw();
    EXPECT_TRUE(Near(target.At(180, 775), {255, 255, 255, 255})) << "the canvas reaches the bottom of the output";
    EXPECT_FALSE(Near(target.At(180, 725), {255, 255, 255, 255}));
}

// ---- Text cache and screenshots ----

TEST_F(RendererTest, TextTexturesAreReusedAndDroppedWhenUnused) {
    Target();
    UiTextDraw label;
    label.x = 0, label.y = 0, label.w = 720, label.h = 100;
    label.text = "Gold 1.5K";
    for (int frame = 0; frame < 10; ++frame) {
        // Alpha runs from 0.05 to 0.95 while text and size stay the same. Ten frames must still
        // leave one cached texture, so alpha may not make a new entry.
        label.color = {1, 1, 1, frame / 10.0f + 0.05f};  // a fade keeps the same texture
        list_.ui = {label};
        Draw();
    }
    EXPECT_EQ(renderer_->CachedTextCount(), 1u);
    list_.ui.clear();
    // The list no longer changes between these draws, yet each one must still count toward the age
    // of the unused texture.
    for (unsigned frame = 0; frame < TextCache::kFramesKept; ++frame) Draw();
    EXPECT_EQ(renderer_->CachedTextCount(), 0u);
}

// A text that stays as it is while only other parts are drawn again keeps its
// texture: it is neither dropped nor made again.
TEST_F(RendererTest, AnUnchangedTextKeepsItsTextureWhileOthersRedraw) {
    Target();
    UiTextDraw label;
    label.x = 0, label.y = 0, label.w = 720, label.h = 100;
    label.text = "Forge level 12";
    label.color = {1, 1, 1, 1};
    UiRectDraw bar;
    bar.x = 0, bar.y = 1000, bar.w = 720, bar.h = 100;
    // Runs well past the number of frames an unused text is kept, so a label that is skipped
    // because nothing changed there would be dropped if skipping counted as not being used.
    for (int frame = 0; frame < 3 * static_cast<int>(TextCache::kFramesKept); ++frame) {
        bar.color = {frame / 10.0f, 0.5f, 0.2f, 1};
        list_.ui = {label, bar};
        Draw();
        // The first frame has no earlier picture to build on. After it only the bar changes, 360 x
        // 50 = 18000 output pixels, far below the limit of half the output, 115200.
        if (frame > 0) {
            EXPECT_LT(renderer_->LastDrawnArea(), 360 * 640 / 2) << "frame " << frame;
        }
        EXPECT_EQ(renderer_->CachedTextCount(), 1u) << "frame " << frame;
    }
}

TEST_F(RendererTest, SavePngWritesWhatIsOnScreen) {
    // One eighth of the canvas size. The block of 360 x 640 units becomes 45 x 80 pixels, the
    // top-left quarter, so (10, 10) lies in it and (80, 150) does not.
    SoftwareTarget& target = Target(90, 160);
    UiRectDraw block;
    block.x = 0, block.y = 0, block.w = 360, block.h = 640;
    block.color = {1, 0.5f, 0, 1};
    list_.ui = {block};
    Draw();
    const std::string path = anvil::testing_support::TempPath("anvil_render_save_test", ".png");
    ASSERT_TRUE(renderer_->SavePng(path)) << renderer_->LastError();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, 90);
    EXPECT_EQ(loaded->h, 160);
    // The loader chooses the pixel format to suit the file, so the image is converted to 32-bit
    // ARGB before its pixels are read as Uint32.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_NE(argb, nullptr);
    auto pixel = [&](int x, int y) {
        Uint32 value = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch)[x];
        SDL_Color c;
        SDL_GetRGBA(value, argb->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    EXPECT_TRUE(Near(pixel(10, 10), target.At(10, 10)));
    // Near ignores alpha, so the saved image's opacity is checked on its own.
    EXPECT_EQ(pixel(10, 10).a, 255);
    EXPECT_TRUE(Near(pixel(80, 150), kClearPixel));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    std::remove(path.c_str());

    // Saving into a folder that does not exist must return false and leave the path in the error
    // text, so the message tells which file failed.
    EXPECT_FALSE(renderer_->SavePng("/nonexistent-folder/shot.png"));
    EXPECT_NE(renderer_->LastError().find("/nonexistent-folder/shot.png"), std::string::npos) << renderer_->LastError();
}

// The other way the game runs: a window's own renderer, accelerated or not.
TEST(WindowRendererTest, DrawsIntoAWindowRenderer) {
    // A machine without a display or a usable renderer skips this test instead of failing it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 360, 640, SDL_WINDOW_HIDDEN);
    // Index -1 with no flags leaves the choice of driver to SDL, so the test may run on an
    // accelerated or a software renderer.
    SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!sdl) {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window renderer: " << SDL_GetError();
    }
    {
        // The inner scope destroys the Renderer and the fonts before the SDL renderer below, since
        // textures belong to the SDL renderer that made them.
        FontLibrary fonts;
        Renderer renderer(sdl, fonts);
        DrawList list;
        list.camera.clear = kClear;
        list.solids.push_back({SolidShape::Sphere, Mat4::TRS({0, 0, 3}, {}, {1, 1, 1}), {1, 0, 0, 1}});
        UiRectDraw button;
        button.x = 0, button.y = 1180, button.w = 720, button.h = 100;
        button.color = {0, 1, 0, 1};
        button.cornerRadius = 20;
        UiTextDraw label;
        label.x = 0, label.y = 1180, label.w = 720, label.h = 100;
        label.text = "Sell";
        label.align = UiTextDraw::Centre;
        list.ui = {button, label};
        int w = 0, h = 0;
        // The output size in pixels can differ from the window size on high-density displays.
        // Drawing and reading therefore both go by this size and the fit made from it.
        SDL_GetRendererOutputSize(sdl, &w, &h);
        ASSERT_TRUE(renderer.Draw(list, w, h)) << renderer.LastError();
        CanvasFit fit = renderer.Fit();
        // Reads one pixel back at a canvas point. The pitch is the 4 bytes of that pixel, and in
        // ARGB8888 red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
        auto read = [&](Vec2 canvasPoint) {
            Vec2 p = fit.CanvasToOutput(canvasPoint);
            SDL_Rect one{static_cast<int>(p.x), static_cast<int>(p.y), 1, 1};
            Uint32 pixel = 0;
            EXPECT_EQ(SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
            return SDL_Color{static_cast<Uint8>(pixel >> 16), static_cast<Uint8>(pixel >> 8), static_cast<Uint8>(pixel), 255};
        };
        SDL_RendererInfo info;
        SDL_GetRendererInfo(sdl, &info);
        // Adds the driver's name to any failure below, as the result may depend on it.
        SCOPED_TRACE(info.name);
        // The canvas point (360, 640) falls on the red sphere. The light is left at its defaults,
        // so only a modest red is asked for, but green must be exactly 0.
        EXPECT_GT(read({360, 640}).r, 30);
        EXPECT_EQ(read({360, 640}).g, 0);
        // Near the button's bottom-left corner yet inside its rounding: the corner's circle has
        // its centre at (20, 1260) and a radius of 20, and this point is 10 away. The centred
        // label stays clear of it.
        EXPECT_TRUE(Near(read({20, 1270}), {0, 255, 0, 255}));
        EXPECT_TRUE(Near(read({20, 20}), kClearPixel));
    }
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace anvil
