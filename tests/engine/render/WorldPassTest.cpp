#include "engine/render/SdlColor.h"
#include "engine/render/WorldPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anvil {
namespace {

// The unit-normal test the pass applies to what the quick test lets through.
bool FacesAwayByUnitNormal(Vec3 normal, Vec3 corner, bool orthographic) {
    const float length = Length(normal);
    if (length <= 0) return true;
    const Vec3 unit = normal / length;
    return orthographic ? !(unit.z < 0) : !(Dot(unit, corner) < 0);
}

// Never says a face looks away that the unit normal says looks at the eye,
// edge-on and nearly so (where rounding decides) and with tiny normals
// included; and it does decide the faces plainly turned away.
TEST(SurelyFacesAway, NeverDisagreesWithTheUnitNormal) {
    const Vec3 corners[] = {{0.3f, -1.7f, 6.0f}, {-12.5f, 3.25f, 40.0f}, {1e-3f, 2e-3f, 0.5f}, {0, 0, 0}};
    int decided = 0;
    for (const Vec3 corner : corners)
        for (int i = -200; i <= 200; ++i) {
            // Turned from facing the corner to facing away, through edge-on
            // at i = 0, at three scales.
            const float t = static_cast<float>(i) * 1e-4f;
            const Vec3 across = Cross(corner, {0.2f, 1, 0.1f});
            for (float scale : {1e-6f, 1.0f, 1e4f}) {
                const Vec3 normal = (across + corner * t) * scale;
                for (bool orthographic : {false, true}) {
                    if (!SurelyFacesAway(normal, corner, orthographic)) continue;
                    ++decided;
                    EXPECT_TRUE(FacesAwayByUnitNormal(normal, corner, orthographic))
                        << "corner " << corner.x << ", " << corner.y << ", " << corner.z << " step " << i << " scale "
                        << scale << (orthographic ? " orthographic" : "");
                }
            }
        }
    EXPECT_GT(decided, 0);
    EXPECT_TRUE(SurelyFacesAway({0, 0, 1}, {0, 0, 5}, false));
    EXPECT_FALSE(SurelyFacesAway({0, 0, -1}, {0, 0, 5}, false));
}

struct ClipCase {
    const char* name;
    Vec3 a, b, c;  // view space
    int expectedCount;
};
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// A 90 degree square view, near 1, far 10: a point is inside when |x|, |y| <= z.
class ViewVolumeClipTest : public testing::TestWithParam<ClipCase> {};

TEST_P(ViewVolumeClipTest, KeepsOnlyWhatLiesInsideTheVolume) {
    CameraView camera;
    camera.verticalFov = 90;
    camera.nearPlane = 1;
    camera.farPlane = 10;
    WorldProjection projection(camera, {0, 0, 100, 100});
    ClipPoint points[kMaxClippedPoints] = {projection.ViewToClip(GetParam().a), projection.ViewToClip(GetParam().b),
                                           projection.ViewToClip(GetParam().c)};
    int count = 3;
    ClipToViewVolume(points, count);
    EXPECT_EQ(count, GetParam().expectedCount);
    for (int i = 0; i < count; ++i) {
        const ClipPoint& p = points[i];
        EXPECT_GE(p.z, -1e-4f) << "point " << i << " in front of the near plane";
        EXPECT_LE(p.z, p.w + 1e-4f) << "point " << i << " beyond the far plane";
        EXPECT_LE(std::fabs(p.x), 2 * p.w + 1e-3f) << "point " << i << " outside the guard band";
        EXPECT_LE(std::fabs(p.y), 2 * p.w + 1e-3f) << "point " << i << " outside the guard band";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Triangles, ViewVolumeClipTest,
    testing::Values(ClipCase{"Inside", {-1, -1, 5}, {1, -1, 5}, {0, 1, 5}, 3},
                    ClipCase{"OneCornerBehindTheEye", {-1, -1, 5}, {1, -1, 5}, {0, 0, -3}, 4},
                    ClipCase{"TwoCornersBetweenEyeAndNearPlane", {-0.1f, 0, 0.5f}, {0.1f, 0, 0.5f}, {0, 0.5f, 3}, 3},
                    ClipCase{"AllBehind", {-1, -1, -2}, {1, -1, -2}, {0, 1, -2}, 0},
                    ClipCase{"PastTheFarPlane", {-1, -1, 5}, {1, -1, 5}, {0, 1, 20}, 4},
                    ClipCase{"FarWiderThanTheGuardBand", {-100, 0, 5}, {100, 0, 5}, {0, 1, 5}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ViewVolumeClipTest, ColoursFollowTheCut) {
    CameraView camera;
    camera.nearPlane = 1;
    WorldProjection projection(camera, {0, 0, 100, 100});
    ClipPoint points[kMaxClippedPoints] = {projection.ViewToClip({0, 0, 0}), projection.ViewToClip({0, 0, 2}),
                                           projection.ViewToClip({0.5f, 0, 2})};
    points[0].color = {0, 0, 0, 1};
    points[1].color = {1, 1, 1, 1};
    points[2].color = {1, 1, 1, 1};
    int count = 3;
    ClipToViewVolume(points, count);
    ASSERT_EQ(count, 4);
    for (int i = 0; i < count; ++i) {
        // Halfway in depth between the eye (black) and z = 2 (white) is grey.
        if (std::fabs(points[i].w - 1) < 1e-4f) EXPECT_NEAR(points[i].color.r, 0.5f, 1e-3f);
        else EXPECT_EQ(points[i].color.r, 1);
    }
}

TEST(ShadeTest, AddsAmbientDirectionalAndPointLight) {
    LightingDraw light;
    light.directionalDir = {0, -1, 0};  // shining straight down
    light.directional = {0.5f, 0.5f, 0.5f, 1};
    light.ambient = {0.1f, 0.1f, 0.1f, 1};
    light.pointPosition = {0, 0, 0};
    light.pointColor = {1, 0, 0, 1};
    light.pointIntensity = 2;
    light.pointRange = 4;
    ViewLighting view = LightingInView(light, Mat4{});
    const Color white{1, 1, 1, 1};
    const Vec3 up{0, 1, 0}, down{0, -1, 0};

    Color facingUpOutOfRange = Shade(white, up, {0, -5, 0}, view);
    EXPECT_NEAR(facingUpOutOfRange.r, 0.6f, 1e-5f);
    EXPECT_NEAR(facingUpOutOfRange.g, 0.6f, 1e-5f);

    Color facingDownOutOfRange = Shade(white, down, {0, 5, 0}, view);
    EXPECT_NEAR(facingDownOutOfRange.g, 0.1f, 1e-5f) << "a face turned from the light gets ambient only";

    // Facing the point light from halfway to its range: (1 - 0.5)^2 * 2.
    Color underThePointLight = Shade(white, down, {0, 2, 0}, view);
    EXPECT_NEAR(underThePointLight.r, 0.1f + 0.5f, 1e-5f);
    EXPECT_NEAR(underThePointLight.g, 0.1f, 1e-5f);

    Color tinted = Shade({0.5f, 1, 1, 0.25f}, up, {0, -5, 0}, view);
    EXPECT_NEAR(tinted.r, 0.3f, 1e-5f);
    EXPECT_EQ(tinted.a, 0.25f) << "shading leaves opacity alone";
}

TEST(WorldProjectionTest, CanvasCentreIsStraightAhead) {
    CameraView camera;
    camera.view = Mat4::TRS({0, 0, -5}, {}, {1, 1, 1}).AffineInverse();
    WorldProjection projection(camera, {100, 50, 360, 640});
    auto ahead = projection.ProjectWorld({0, 0, 5});
    ASSERT_TRUE(ahead.has_value());
    EXPECT_NEAR(ahead->screen.x, 280, 1e-3f);
    EXPECT_NEAR(ahead->screen.y, 370, 1e-3f);
    EXPECT_NEAR(ahead->depth, 10, 1e-4f);
    auto above = projection.ProjectWorld({0, 1, 5});
    ASSERT_TRUE(above.has_value());
    EXPECT_LT(above->screen.y, 370) << "world up is screen up";
    EXPECT_NEAR(370 - above->screen.y, ahead->pixelsPerUnit, 1e-2f);
    EXPECT_FALSE(projection.ProjectWorld({0, 0, -6}).has_value()) << "behind the camera";
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// What a pass that sees `list` first makes of it must be what the kept pass made.
void ExpectAsAFreshPass(const DrawList& list, const WorldProjection& projection, const std::vector<SDL_Vertex>& kept,
                        const std::string& name) {
    std::vector<SDL_Vertex> fresh;
    WorldPass once;
    once.Build(list, projection, fresh);
    ASSERT_EQ(kept.size(), fresh.size()) << name;
    size_t differing = 0;
    for (size_t i = 0; i < fresh.size(); ++i) differing += SameVertex(kept[i], fresh[i]) ? 0 : 1;
    EXPECT_EQ(differing, 0u) << name << ": of " << fresh.size() << " vertices";
}

// A light that flickers or changes hue recolours the kept triangles; they
// must come out as a pass that never saw the old light would make them.
TEST(WorldPassTest, APointLightsNewStrengthColoursAsAFreshPassWould) {
    DrawList list;
    list.camera.view = Mat4::TRS({0, 2, -6}, {}, {1, 1, 1}).AffineInverse();
    list.camera.nearPlane = 0.5f;
    list.light.pointPosition = {0, 1, 0};
    list.light.pointColor = {1, 0.6f, 0.3f, 1};
    list.light.pointIntensity = 1.5f;
    list.light.pointRange = 6;
    // A floor cut into cells, one box beside the light, one far outside its
    // reach, and one reaching behind the eye so that its triangles are cut.
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 0, 0}, {}, {8, 0.2f, 8}), {0.6f, 0.5f, 0.4f, 1}});
    list.solids.push_back({SolidShape::Box, Mat4::TRS({1, 1, 0}, {}, {1, 1, 1}), {0.3f, 0.7f, 0.9f, 1}});
    list.solids.push_back({SolidShape::Sphere, Mat4::TRS({0, 1, 40}, {}, {2, 2, 2}), {0.9f, 0.9f, 0.9f, 1}});
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 2, -6}, {}, {3, 3, 3}), {0.8f, 0.2f, 0.2f, 0.5f}});
    // And a small sphere by the light, which takes it by face.
    list.solids.push_back({SolidShape::Sphere, Mat4::TRS({-0.5f, 1, 0.5f}, {}, {0.1f, 0.1f, 0.1f}), {0.9f, 0.8f, 0.7f, 1}});
    const WorldProjection projection(list.camera, {0, 0, 540, 960});

    struct Change {
        const char* name;
        float intensity;
        Color color;
    };
    const Change changes[] = {{"brighter", 2.4f, {1, 0.6f, 0.3f, 1}},
                              {"another hue", 2.4f, {0.2f, 0.4f, 1, 1}},
                              {"off", 0, {0.2f, 0.4f, 1, 1}},
                              {"on again", 0.7f, {1, 1, 1, 1}}};
    WorldPass kept;
    std::vector<SDL_Vertex> recoloured;
    kept.Build(list, projection, recoloured);
    for (const Change& change : changes) {
        list.light.pointIntensity = change.intensity;
        list.light.pointColor = change.color;
        kept.Build(list, projection, recoloured);
        ASSERT_NO_FATAL_FAILURE(ExpectAsAFreshPass(list, projection, recoloured, change.name));
    }
}

// Solids that move, come and go between frames and a view that moves: the
// kept pass, which starts from the last frame's order, must give the
// triangles, in their order, that a pass seeing the frame alone gives.
TEST(WorldPassTest, KeptSolidsAndRemadeOnesComeOutInAFreshPasssOrder) {
    DrawList list;
    list.camera.view = Mat4::TRS({0, 2, -6}, {}, {1, 1, 1}).AffineInverse();
    list.camera.nearPlane = 0.5f;
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 0, 0}, {}, {8, 0.2f, 8}), {0.6f, 0.5f, 0.4f, 1}});
    list.solids.push_back({SolidShape::Box, Mat4::TRS({1, 1, 0}, {}, {1, 1, 1}), {0.3f, 0.7f, 0.9f, 1}});
    list.solids.push_back({SolidShape::Sphere, Mat4::TRS({-1, 1, 1}, {}, {1, 1, 1}), {0.9f, 0.9f, 0.9f, 1}});
    list.solids.push_back({SolidShape::Capsule, Mat4::TRS({0, 1, 2}, {}, {0.5f, 0.5f, 0.5f}), {0.2f, 0.9f, 0.2f, 0.5f}});
    const ViewportPixels viewport{0, 0, 540, 960};

    struct Step {
        const char* name;
        void (*apply)(DrawList&);
    };
    const Step steps[] = {
        {"the view moves a little",
         [](DrawList& l) { l.camera.view = Mat4::TRS({0.2f, 2, -6}, Quat::Euler({2, 3, 0}), {1, 1, 1}).AffineInverse(); }},
        {"the view turns to the other side",
         [](DrawList& l) { l.camera.view = Mat4::TRS({0.5f, 2, 7}, Quat::Euler({0, 180, 0}), {1, 1, 1}).AffineInverse(); }},
        {"nothing changes", [](DrawList&) {}},
        {"the sphere moves behind the box",
         [](DrawList& l) { l.solids[2].world = Mat4::TRS({1, 1, 1.5f}, {}, {1, 1, 1}); }},
        {"the capsule comes forward past everything",
         [](DrawList& l) { l.solids[3].world = Mat4::TRS({0.5f, 1, -2}, {}, {0.5f, 0.5f, 0.5f}); }},
        {"the box turns", [](DrawList& l) { l.solids[1].world = Mat4::TRS({1, 1, 0}, Quat::Euler({0, 30, 0}), {1, 1, 1}); }},
        {"the first solid goes", [](DrawList& l) { l.solids.erase(l.solids.begin()); }},
        {"a solid comes at the end",
         [](DrawList& l) { l.solids.push_back({SolidShape::Cylinder, Mat4::TRS({0, 1, 0.5f}, {}, {1, 1, 1}), {1, 1, 0, 1}}); }},
        {"the last solid goes", [](DrawList& l) { l.solids.pop_back(); }},
    };
    WorldPass kept;
    std::vector<SDL_Vertex> keptVertices;
    kept.Build(list, WorldProjection(list.camera, viewport), keptVertices);
    for (const Step& step : steps) {
        step.apply(list);
        const WorldProjection projection(list.camera, viewport);
        kept.Build(list, projection, keptVertices);
        ASSERT_NO_FATAL_FAILURE(ExpectAsAFreshPass(list, projection, keptVertices, step.name));
    }
}

// A frame drawn into no viewport leaves nothing, and the frames either side
// of it come out, particles after the solids, as a fresh pass draws them.
TEST(WorldPassTest, AFrameWithoutAViewportLeavesTheNextAsAFreshPassDrawsIt) {
    DrawList list;
    list.camera.view = Mat4::TRS({0, 2, -6}, {}, {1, 1, 1}).AffineInverse();
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 0, 0}, {}, {8, 0.2f, 8}), {0.6f, 0.5f, 0.4f, 1}});
    list.solids.push_back({SolidShape::Sphere, Mat4::TRS({-1, 1, 1}, {}, {1, 1, 1}), {0.9f, 0.9f, 0.9f, 1}});
    list.particles.push_back({{0, 1, 0}, 0.3f, {1, 0.5f, 0, 1}});
    list.particles.push_back({{0.5f, 1.5f, 2}, 0.2f, {1, 1, 0, 0.5f}});
    const WorldProjection projection(list.camera, {0, 0, 540, 960});
    WorldPass kept;
    std::vector<SDL_Vertex> keptVertices;
    kept.Build(list, projection, keptVertices);
    ASSERT_NO_FATAL_FAILURE(ExpectAsAFreshPass(list, projection, keptVertices, "first frame"));
    kept.Build(list, WorldProjection(list.camera, {0, 0, 0, 0}), keptVertices);
    EXPECT_TRUE(keptVertices.empty());
    EXPECT_EQ(kept.Build(list, WorldProjection(list.camera, {0, 0, 0, 0})).TriangleCount(), 0u);
    for (const char* name : {"after the empty frame", "the same again"}) {
        kept.Build(list, projection, keptVertices);
        ASSERT_NO_FATAL_FAILURE(ExpectAsAFreshPass(list, projection, keptVertices, name));
    }
    // The corners by index give the same triangles in the same order.
    std::vector<SDL_Vertex> byIndex;
    kept.Build(list, projection).Flatten(byIndex);
    ASSERT_EQ(byIndex.size(), keptVertices.size());
    for (size_t i = 0; i < byIndex.size(); ++i) ASSERT_TRUE(SameVertex(byIndex[i], keptVertices[i])) << "vertex " << i;
}

// Boxes are cut into cells by their size; a pass that has drawn boxes of many
// sizes draws each size as a pass that sees it first does.
TEST(WorldPassTest, BoxesOfManySizesAreCutAsAFreshPassCutsThem) {
    auto boxOf = [](int size) {
        const float side = static_cast<float>(size);
        const Vec3 scale{side, 1 + side * 0.37f, static_cast<float>(1 + size % 5)};
        return SolidDraw{SolidShape::Box, Mat4::TRS({0, 0, 12}, Quat::Euler({20, 30, 0}), scale), {0.6f, 0.5f, 0.4f, 1}};
    };
    DrawList many;
    many.camera.view = Mat4::TRS({0, 0, -30}, {}, {1, 1, 1}).AffineInverse();
    // Only what the point light reaches is cut.
    many.light.pointPosition = {0, 0, 12};
    many.light.pointRange = 4;
    many.light.pointIntensity = 1;
    for (int size = 1; size <= 40; ++size) many.solids.push_back(boxOf(size));
    const ViewportPixels viewport{0, 0, 540, 960};
    const WorldProjection projection(many.camera, viewport);
    WorldPass kept;
    std::vector<SDL_Vertex> keptVertices, fresh;
    kept.Build(many, projection, keptVertices);
    for (int size : {40, 3, 16, 1, 9, 3}) {
        DrawList one = many;
        one.solids = {boxOf(size)};
        kept.Build(one, projection, keptVertices);
        WorldPass once;
        once.Build(one, projection, fresh);
        ASSERT_EQ(keptVertices.size(), fresh.size()) << "size " << size;
        for (size_t i = 0; i < fresh.size(); ++i)
            ASSERT_TRUE(SameVertex(keptVertices[i], fresh[i])) << "size " << size << ", vertex " << i;
    }
}

// A box the point light cannot reach is one colour a side and is drawn whole;
// one it reaches is cut into cells. A pass that keeps the box while the light
// comes and goes draws it as a fresh pass does.
TEST(WorldPassTest, OnlyABoxThePointLightReachesIsCutIntoCells) {
    DrawList list;
    list.camera.view = Mat4::TRS({0, 6, -6}, Quat::Euler({40, 0, 0}), {1, 1, 1}).AffineInverse();
    list.light.pointColor = {1, 0.6f, 0.3f, 1};
    list.light.pointIntensity = 1.5f;
    list.light.pointRange = 4;
    list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 0, 0}, {}, {6, 1, 6}), {0.6f, 0.5f, 0.4f, 1}});
    const WorldProjection projection(list.camera, {0, 0, 540, 960});
    struct Case {
        const char* name;
        Vec3 light;
        bool cut;
    };
    WorldPass kept;
    std::vector<SDL_Vertex> keptVertices;
    for (const Case& c : {Case{"over the box", {0, 1, 0}, true}, Case{"far away", {0, 1, 40}, false},
                          Case{"back again", {1, 1, 1}, true}}) {
        list.light.pointPosition = c.light;
        kept.Build(list, projection, keptVertices);
        // Whole, at most three sides show, two triangles each.
        EXPECT_EQ(keptVertices.size() > 3 * 2 * 3, c.cut) << c.name << ": " << keptVertices.size() << " corners";
        ASSERT_NO_FATAL_FAILURE(ExpectAsAFreshPass(list, projection, keptVertices, c.name));
    }
}

// A point light just past a solid's outermost point, seen from beyond it,
// must light it, however the solid is turned, stretched or slanted: the
// pass's test of what the light can reach must never leave out what it does.
TEST(WorldPassTest, ALightJustPastASolidsFarthestPointLightsIt) {
    struct Case {
        const char* name;
        SolidShape shape;
        Vec3 outermost;  // of the unit shape, before it is placed
    };
    const Case cases[] = {{"box corner", SolidShape::Box, {0.5f, 0.5f, 0.5f}},
                          {"sphere side", SolidShape::Sphere, {0.5f, 0, 0}},
                          {"cylinder rim", SolidShape::Cylinder, {0.5f, 1, 0}},
                          {"capsule tip", SolidShape::Capsule, {0, 1, 0}}};
    // Slanted: a stretch, then a turn, then another stretch.
    const Mat4 place = Mat4::TRS({0.5f, 0.2f, 0}, Quat::Euler({0, 0, 0}), {1, 1.5f, 1}) *
                       Mat4::TRS({0, 0, 0}, Quat::Euler({25, 40, 10}), {1, 1, 1}) *
                       Mat4::TRS({0, 0, 0}, {}, {0.6f, 2.5f, 0.4f});
    for (const Case& c : cases) {
        DrawList list;
        list.solids.push_back({c.shape, place, {0.5f, 0.5f, 0.5f, 1}});
        const Vec3 centre = place.TransformPoint({0, 0, 0}), tip = place.TransformPoint(c.outermost);
        const Vec3 out = Normalized(tip - centre);
        list.light.pointPosition = tip + out * 0.3f;
        list.light.pointRange = 0.6f;
        list.light.pointColor = {1, 1, 1, 1};
        list.light.pointIntensity = 3;
        list.camera.nearPlane = 0.1f;
        list.camera.view = Mat4::TRS(tip + out * 6.0f, Quat::LookRotation(-out), {1, 1, 1}).AffineInverse();
        const WorldProjection projection(list.camera, {0, 0, 540, 960});
        std::vector<SDL_Vertex> lit, dark;
        WorldPass().Build(list, projection, lit);
        list.light.pointIntensity = 0;
        WorldPass().Build(list, projection, dark);
        ASSERT_EQ(lit.size(), dark.size()) << c.name;
        ASSERT_FALSE(lit.empty()) << c.name;
        bool brighter = false;
        for (size_t i = 0; i < lit.size(); ++i) brighter = brighter || lit[i].color.r > dark[i].color.r;
        EXPECT_TRUE(brighter) << c.name << ": the light left it as dark as with the light off";
    }
}

// A 90 degree view from the origin along +z, near 1; in a square viewport,
// at depth z it spans -z..z.
DrawList SquareViewFromTheOrigin(float farPlane) {
    DrawList list;
    list.camera.verticalFov = 90;
    list.camera.nearPlane = 1;
    list.camera.farPlane = farPlane;
    return list;
}

// A face's colour is its shade as ToSdlColor turns it to bytes: clamped,
// rounded, alpha the solid's own.
TEST(WorldPassTest, FaceColoursAreTheShadeAsBytes) {
    const Color bases[] = {{1.2f, -0.3f, 0.5f, 0.25f}, {0, 1, 0.998f, 1}, {0.0019f, 0.0021f, 0.7f, 0.5f},
                           {3, 0.25f, -2, 0.75f}};
    for (const Color& base : bases) {
        DrawList list = SquareViewFromTheOrigin(20);
        list.light.ambient = {0.9f, 0.9f, 0.9f, 1};
        list.light.directional = {0.3f, 0.3f, 0.3f, 1};
        list.light.directionalDir = Normalized(Vec3{0, 0, 1});
        list.solids.push_back({SolidShape::Box, Mat4::TRS({0, 0, 5}, {}, {1, 1, 1}), base});
        const WorldProjection projection(list.camera, {0, 0, 200, 200});
        std::vector<SDL_Vertex> vertices;
        WorldPass().Build(list, projection, vertices);
        const ViewLighting light = LightingInView(list.light, list.camera.view);
        const SDL_Color expected = ToSdlColor(CombineShade(base, FaceLight({0, 0, -1}, light), light));
        ASSERT_FALSE(vertices.empty());
        for (const SDL_Vertex& v : vertices)
            ASSERT_TRUE(v.color.r == expected.r && v.color.g == expected.g && v.color.b == expected.b &&
                        v.color.a == expected.a)
                << "base " << base.r << " " << base.g << " " << base.b << " " << base.a;
    }
}

struct RoundCase {
    const char* name;
    SolidDraw solid;  // before a camera at the origin looking along +z
    int segments;     // the facets around it should have
};
void PrintTo(const RoundCase& c, std::ostream* out) { *out << c.name; }

class WorldPassRoundTest : public testing::TestWithParam<RoundCase> {};

// 200 pixels square: one unit at depth z spans 100 / z pixels. A round solid comes out as a pass made with its count of facets
// draws it: few for a small one, all for a near one, and by its nearest end
// for one that points at the eye.
TEST_P(WorldPassRoundTest, TakesAsManyFacetsAsItsSizeOnScreenNeeds) {
    DrawList list = SquareViewFromTheOrigin(40);
    list.solids.push_back(GetParam().solid);
    const WorldProjection projection(list.camera, {0, 0, 200, 200});
    std::vector<SDL_Vertex> chosen, expected;
    WorldPass(20).Build(list, projection, chosen);
    WorldPass(GetParam().segments).Build(list, projection, expected);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(chosen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_TRUE(SameVertex(chosen[i], expected[i])) << "vertex " << i;
}

const Color kGrey{0.5f, 0.5f, 0.5f, 1};
INSTANTIATE_TEST_SUITE_P(
    Solids, WorldPassRoundTest,
    testing::Values(
        RoundCase{"TinySphere", {SolidShape::Sphere, Mat4::TRS({0, 0, 10}, {}, {0.2f, 0.2f, 0.2f}), kGrey}, 8},
        RoundCase{"SmallSphere", {SolidShape::Sphere, Mat4::TRS({0, 0, 10}, {}, {1, 1, 1}), kGrey}, 12},
        RoundCase{"NearSphere", {SolidShape::Sphere, Mat4::TRS({0, 0, 10}, {}, {4, 4, 4}), kGrey}, 20},
        RoundCase{"SphereAcrossTheNearPlane", {SolidShape::Sphere, Mat4::TRS({0, 0, 1.1f}, {}, {0.4f, 0.4f, 0.4f}), kGrey},
                  20},
        RoundCase{"CapsuleEndOn",
                  {SolidShape::Capsule, Mat4::TRS({0, 0, 12}, Quat::Euler({90, 0, 0}), {1, 3, 1}), kGrey}, 12},
        RoundCase{"FarCylinder", {SolidShape::Cylinder, Mat4::TRS({0, 0, 30}, {}, {1, 1, 1}), kGrey}, 8}),
    [](const auto& info) { return std::string(info.param.name); });

// By the light, a round solid a few pixels across takes the light at the
// middle of each face, so that each triangle is one colour; a near one is lit
// at its corners, and the light changes along its triangles.
TEST(WorldPassTest, OnlyASmallRoundSolidTakesThePointLightByFace) {
    struct Case {
        float scale;
        bool oneColourEach;
    };
    for (const Case& c : {Case{0.1f, true}, Case{2.0f, false}}) {
        DrawList list;
        list.camera.view = Mat4::TRS({0, 2, -6}, {}, {1, 1, 1}).AffineInverse();
        list.light.pointPosition = {0, 1, 0};
        list.light.pointColor = {1, 0.6f, 0.3f, 1};
        list.light.pointIntensity = 1.5f;
        list.light.pointRange = 6;
        list.solids.push_back(
            {SolidShape::Sphere, Mat4::TRS({-0.3f, 1, 0.2f + c.scale}, {}, {c.scale, c.scale, c.scale}), {0.3f, 0.3f, 0.3f, 1}});
        std::vector<SDL_Vertex> vertices;
        WorldPass().Build(list, WorldProjection(list.camera, {0, 0, 540, 960}), vertices);
        ASSERT_FALSE(vertices.empty());
        auto sameColour = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
        bool oneColourEach = true;
        for (size_t t = 0; t + 2 < vertices.size(); t += 3)
            oneColourEach = oneColourEach && sameColour(vertices[t].color, vertices[t + 1].color) &&
                            sameColour(vertices[t].color, vertices[t + 2].color);
        EXPECT_EQ(oneColourEach, c.oneColourEach) << "scale " << c.scale;
    }
}

struct EdgeCase {
    const char* name;
    Vec3 position;  // of a unit box before a camera at the origin looking along +z
    bool shows;
};
void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class WorldPassEdgeTest : public testing::TestWithParam<EdgeCase> {};

// Far 20. A box reaching a little way in past any edge still gives triangles; one
// wholly past an edge gives none.
TEST_P(WorldPassEdgeTest, LeavesOutOnlyWhatLiesWhollyPastAnEdge) {
    DrawList list = SquareViewFromTheOrigin(20);
    list.solids.push_back({SolidShape::Box, Mat4::TRS(GetParam().position, {}, {1, 1, 1}), {0.5f, 0.5f, 0.5f, 1}});
    WorldPass pass;
    std::vector<SDL_Vertex> vertices;
    pass.Build(list, WorldProjection(list.camera, {0, 0, 200, 200}), vertices);
    EXPECT_EQ(!vertices.empty(), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, WorldPassEdgeTest,
    testing::Values(EdgeCase{"Ahead", {0, 0, 10}, true}, EdgeCase{"PokingInAtTheRight", {10.3f, 0, 10}, true},
                    EdgeCase{"PastTheRight", {11.2f, 0, 10}, false}, EdgeCase{"PokingInAtTheLeft", {-10.3f, 0, 10}, true},
                    EdgeCase{"PastTheLeft", {-11.2f, 0, 10}, false}, EdgeCase{"PokingInAtTheTop", {0, 10.3f, 10}, true},
                    EdgeCase{"PastTheTop", {0, 11.2f, 10}, false}, EdgeCase{"PokingInAtTheBottom", {0, -10.3f, 10}, true},
                    EdgeCase{"PastTheBottom", {0, -11.2f, 10}, false}, EdgeCase{"CrossingTheNearPlane", {2, 0, 1.2f}, true},
                    EdgeCase{"BehindTheEye", {0, 0, -3}, false}, EdgeCase{"PokingInAtTheFar", {0, 0, 20.3f}, true},
                    EdgeCase{"PastTheFar", {0, 0, 20.7f}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anvil
