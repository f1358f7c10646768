/*
 * Checks the geometry that turns outlines, rounded rectangles, fill amounts and picture shapes
 * into triangles. The results are flat lists of points, three to a triangle, judged by TotalArea
 * for how much is covered and by Inside for where, not by their exact vertices. The fill tests
 * first make a rectangle with AppendRoundedRect, then pass its triangles one by one through
 * AppendFilledPart, which gathers the shown parts in a second list.
 */
#include "engine/render/UiGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

namespace anvil {
namespace {

float TriangleArea(Vec2 a, Vec2 b, Vec2 c) {
    return std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5f;
}

// Adds up unsigned areas, so winding does not matter, and triangles that overlap count twice and
// push the sum above the outline's area.
float TotalArea(const std::vector<Vec2>& triangles) {
    float sum = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) sum += TriangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
    return sum;
}

// p is inside a triangle when the three cross products do not have mixed signs. Zero counts as
// neither sign, so a point on an edge is inside, and either winding works.
bool Inside(const std::vector<Vec2>& triangles, Vec2 p) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec2 a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        float d1 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        float d2 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
        float d3 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
        bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0, hasPos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(hasNeg && hasPos)) return true;
    }
    return false;
}

struct PolygonCase {
    const char* name;
    std::vector<Vec2> points;
    float area;
};
void PrintTo(const PolygonCase& c, std::ostream* out) { *out << c.name; }

class TriangulateTest : public testing::TestWithParam<PolygonCase> {};

TEST_P(TriangulateTest, CoversExactlyTheOutlineInEitherWinding) {
    for (bool reversed : {false, true}) {
        std::vector<Vec2> outline = GetParam().points;
        if (reversed) std::reverse(outline.begin(), outline.end());
        std::vector<int> scratch;
        std::vector<Vec2> triangles;
        ASSERT_TRUE(TriangulatePolygon(outline, scratch, triangles));
        EXPECT_NEAR(TotalArea(triangles), GetParam().area, 1e-4f) << (reversed ? "reversed" : "as given");
        EXPECT_EQ(triangles.size() % 3, 0u);
    }
}

// Areas by hand: the L is 1 x 1 above 2 x 1, so 3; the cross is 3 x 3 less four corner cells, so
// 5.
INSTANTIATE_TEST_SUITE_P(
    Outlines, TriangulateTest,
    testing::Values(PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f},
                    // An L: concave, with a reflex corner at (1, 1).
                    PolygonCase{"ElShape", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}, 3.0f},
                    // A crossguard-like cross: four reflex corners.
                    PolygonCase{"Cross",
                                {{1, 0}, {2, 0}, {2, 1}, {3, 1}, {3, 2}, {2, 2}, {2, 3}, {1, 3}, {1, 2}, {0, 2}, {0, 1}, {1, 1}},
                                5.0f},
                    // A straight run along the bottom edge.
                    PolygonCase{"CollinearPoints", {{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {0, 1}}, 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriangulateTest, RefusesOutlinesWithoutAnInside) {
    std::vector<int> scratch;
    std::vector<Vec2> triangles{{9, 9}, {9, 9}, {9, 9}};
    // The first and third sides cross at (0.5, 0.5) and the two halves wind opposite ways, so the
    // signed area is 0, as it is for the line below.
    const std::vector<Vec2> bowtie{{0, 0}, {1, 1}, {1, 0}, {0, 1}};
    const std::vector<Vec2> line{{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(TriangulatePolygon(bowtie, scratch, triangles));
    EXPECT_FALSE(TriangulatePolygon(line, scratch, triangles));
    EXPECT_EQ(triangles.size(), 3u) << "a refused outline must leave earlier triangles alone";
}

TEST(RoundedRectTest, CornersAreCutAndSidesKept) {
    std::vector<Vec2> triangles;
    AppendRoundedRect({10, 20, 200, 100}, 30, 1.0f, triangles);
    float r = 30;
    // Each corner loses a square of r x r less a quarter circle: 20000 - 0.858 x 900 is about
    // 19227. The 1% margin below leaves room for arcs made of straight pieces.
    float expected = 200 * 100 - (4 - std::numbers::pi_v<float>) * r * r;
    EXPECT_NEAR(TotalArea(triangles), expected, expected * 0.01f);
    // The corner's arc is centred on (40, 50), and (11, 21) is about 41 away from that, beyond the
    // radius of 30.
    EXPECT_FALSE(Inside(triangles, {11, 21})) << "the corner must be rounded off";
    EXPECT_TRUE(Inside(triangles, {11, 70})) << "the middle of the left side stays";
    EXPECT_TRUE(Inside(triangles, {110, 21})) << "the middle of the top side stays";

    std::vector<Vec2> pill;
    AppendRoundedRect({0, 0, 200, 100}, 500, 1.0f, pill);  // radius larger than allowed
    // The radius is held to half the shorter side, 50, which leaves a 100 x 100 square between two
    // half circles.
    float pillArea = 100 * 100 + std::numbers::pi_v<float> * 50 * 50;
    EXPECT_NEAR(TotalArea(pill), pillArea, pillArea * 0.01f);
}

// Areas of the part of a square that a fill amount shows: for a square, every
// eighth of a turn cuts exactly that fraction of the area.
class FillAreaTest : public testing::TestWithParam<float> {};

TEST_P(FillAreaTest, RadialSweepOfASquareCoversItsShare) {
    CanvasRect square{100, 100, 80, 80};
    std::vector<Vec2> triangles;
    AppendRoundedRect(square, 0, 1.0f, triangles);
    std::vector<Vec2> filled;
    FillRegion region{FillMethod::Radial360, GetParam(), square};
    for (size_t i = 0; i < triangles.size(); i += 3)
        AppendFilledPart(triangles[i], triangles[i + 1], triangles[i + 2], region, filled);
    // An eighth of a turn goes from the middle of the top side to a corner and shows a triangle of
    // 40 x 40 / 2 = 800, which is 0.125 x 6400.
    EXPECT_NEAR(TotalArea(filled), GetParam() * 80 * 80, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Eighths, FillAreaTest, testing::Values(0.0f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f));

struct SweepCase {
    float amount;
    bool topRight, bottomRight, bottomLeft, topLeft;
};

TEST(FillRegionTest, RadialSweepRunsClockwiseFromTheTop) {
    // The four probes lie about 6, 96, 186 and 276 degrees clockwise from the top, and the amounts
    // reach 36, 108, 216 and 324 degrees, so each row takes in one probe more.
    const SweepCase cases[] = {
        {0.1f, true, false, false, false},
        {0.3f, true, true, false, false},
        {0.6f, true, true, true, false},
        {0.9f, true, true, true, true},
    };
    CanvasRect square{0, 0, 100, 100};
    std::vector<Vec2> triangles;
    AppendRoundedRect(square, 0, 1.0f, triangles);
    for (const SweepCase& c : cases) {
        std::vector<Vec2> filled;
        FillRegion region{FillMethod::Radial360, c.amount, square};
        for (size_t i = 0; i < triangles.size(); i += 3)
            AppendFilledPart(triangles[i], triangles[i + 1], triangles[i + 2], region, filled);
        // Points just clockwise of the top, right, bottom and left.
        EXPECT_EQ(Inside(filled, {55, 5}), c.topRight) << c.amount;
        EXPECT_EQ(Inside(filled, {95, 55}), c.bottomRight) << c.amount;
        EXPECT_EQ(Inside(filled, {45, 95}), c.bottomLeft) << c.amount;
        EXPECT_EQ(Inside(filled, {5, 45}), c.topLeft) << c.amount;
        // This point is at about 354 degrees, past the 324 that the largest amount reaches.
        EXPECT_FALSE(Inside(filled, {45, 5})) << "just before the top is the sweep's end, never its start";
    }
}

TEST(FillRegionTest, HorizontalFillKeepsTheLeftPart) {
    CanvasRect rect{0, 0, 200, 50};
    std::vector<Vec2> triangles, filled;
    AppendRoundedRect(rect, 0, 1.0f, triangles);
    FillRegion region{FillMethod::Horizontal, 0.3f, rect};
    for (size_t i = 0; i < triangles.size(); i += 3)
        AppendFilledPart(triangles[i], triangles[i + 1], triangles[i + 2], region, filled);
    EXPECT_NEAR(TotalArea(filled), 0.3f * 200 * 50, 0.5f);
    // The cut is at 0.3 x 200 = 60; together with the area above, this places the filled part at
    // the left.
    for (Vec2 p : filled) EXPECT_LE(p.x, 60.0f + 1e-3f);
}

TEST(PictureShapeTest, ShapesAreStretchedOverTheRect) {
    std::vector<Vec2> polygonScratch, triangles;
    std::vector<int> indexScratch;
    PictureShape ring{PictureShape::Ring, {}, {0.5f, 0.5f}, 0.5f, 0.25f, {}};
    ASSERT_TRUE(AppendPictureShape(ring, {0, 0, 100, 100}, 1.0f, polygonScratch, indexScratch, triangles));
    // The radii are fractions of the rect, so 0.5 of 100 puts the outer circle at 50 and the
    // hole's edge is at 25.
    float ringArea = std::numbers::pi_v<float> * (50 * 50 - 25 * 25);
    EXPECT_NEAR(TotalArea(triangles), ringArea, ringArea * 0.02f);
    EXPECT_FALSE(Inside(triangles, {50, 50})) << "the ring has a hole";
    EXPECT_TRUE(Inside(triangles, {50, 10}));

    triangles.clear();
    // From 0.25 to 0.75 of a width of 40 that starts at 100 is 110 to 130, so x = 120 is inside
    // and 105 is not.
    PictureShape blade{PictureShape::Polygon, {{0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {0.25f, 1}}, {}, 0, 0, {}};
    ASSERT_TRUE(AppendPictureShape(blade, {100, 0, 40, 80}, 1.0f, polygonScratch, indexScratch, triangles));
    EXPECT_NEAR(TotalArea(triangles), 20 * 80, 1e-3f);
    EXPECT_TRUE(Inside(triangles, {120, 40}));
    EXPECT_FALSE(Inside(triangles, {105, 40}));
}

}  // namespace
}  // namespace anvil
