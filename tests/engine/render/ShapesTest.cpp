/*
 * Checks the meshes the 3D shapes are made of and the choice of how many segments a round shape
 * gets. The mesh tests run once per shape case: each builds its mesh anew and looks at closedness
 * and winding, flat faces, and size. They rely on the layout of a mesh, where three indices make a
 * triangle and faceStarts cuts the triangles into consecutive faces. The segment tests step
 * through screen radii and compare the counts with the list of allowed levels.
 */
#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <numbers>
#include <utility>

namespace anvil {
namespace {

// Positions rounded so that the copies of a vertex along seams and at poles
// compare equal.
struct Vec3Key {
    // Rounded to steps of 0.0001, so 0.5 and 0.50001 both become 5000 and -0.0 equals 0. The
    // defaulted ordering lets the key serve in a std::map.
    long x, y, z;
    static Vec3Key Of(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }
    friend auto operator<=>(const Vec3Key&, const Vec3Key&) = default;
};

struct ShapeCase {
    const char* name;
    std::function<Mesh()> build;
    float halfHeight;  // extent along y
    float radius;      // largest distance from the y axis
};
// googletest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

class UnitMeshTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(UnitMeshTest, IsClosedAndWoundOutward) {
    Mesh mesh = GetParam().build();
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // Closed with consistent winding and no T-junctions: every directed edge
    // appears once and its reverse once.
    std::map<std::pair<Vec3Key, Vec3Key>, int> edges;
    // Maps a corner, a place in the index list, to the key of its position, so vertices stored
    // several times still count as one point.
    auto key = [&](size_t corner) { return Vec3Key::Of(mesh.positions[static_cast<size_t>(mesh.indices[corner])]); };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 a = mesh.positions[static_cast<size_t>(mesh.indices[t])];
        Vec3 b = mesh.positions[static_cast<size_t>(mesh.indices[t + 1])];
        Vec3 c = mesh.positions[static_cast<size_t>(mesh.indices[t + 2])];
        Vec3 normal = Cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. A sliver near zero has no
        // dependable normal, so the test stops before using it.
        ASSERT_GT(Length(normal), 1e-7f) << "degenerate triangle " << t / 3;
        // All solids are convex around the origin, so outward means away from it.
        EXPECT_GT(Dot(normal, (a + b + c) / 3.0f), 0) << "triangle " << t / 3 << " faces inward";
        // Records a to b, b to c and c to a. Two neighbours with the same winding run along their
        // shared edge in opposite directions, so each direction should turn up once.
        for (size_t e = 0; e < 3; ++e) ++edges[{key(t + e), key(t + (e + 1) % 3)}];
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge used twice in the same direction";
        EXPECT_TRUE(edges.contains({edge.second, edge.first})) << "open edge";
    }
}

TEST_P(UnitMeshTest, FacesAreFlatAndCoverEveryTriangleOnce) {
    Mesh mesh = GetParam().build();
    ASSERT_GT(mesh.FaceCount(), 0u);
    EXPECT_EQ(mesh.faceStarts.front(), 0);
    for (size_t f = 0; f < mesh.FaceCount(); ++f) {
        // faceStarts counts triangles, not indices, hence the factor 3 below. The end is
        // exclusive.
        size_t first = static_cast<size_t>(mesh.faceStarts[f]), end = mesh.FaceEnd(f);
        ASSERT_LT(first, end) << "face " << f << " is empty or out of order";
        Vec3 a = mesh.positions[static_cast<size_t>(mesh.indices[first * 3])];
        // The first triangle sets the face's plane. With a unit normal, the dot product below is
        // each corner's distance from that plane.
        Vec3 normal = Normalized(Cross(mesh.positions[static_cast<size_t>(mesh.indices[first * 3 + 1])] - a,
                                       mesh.positions[static_cast<size_t>(mesh.indices[first * 3 + 2])] - a));
        for (size_t i = first * 3; i < end * 3; ++i)
            EXPECT_NEAR(Dot(mesh.positions[static_cast<size_t>(mesh.indices[i])] - a, normal), 0, 1e-5f)
                << "face " << f << " is not flat";
    }
    EXPECT_EQ(mesh.FaceEnd(mesh.FaceCount() - 1), mesh.TriangleCount());
}

TEST_P(UnitMeshTest, HasUnitSize) {
    Mesh mesh = GetParam().build();
    // Start values far outside any unit shape, so the first vertex replaces them.
    float top = -1e9f, bottom = 1e9f, widest = 0;
    for (Vec3 p : mesh.positions) {
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
        widest = std::max(widest, std::sqrt(p.x * p.x + p.z * p.z));
    }
    EXPECT_NEAR(top, GetParam().halfHeight, 1e-5f);
    EXPECT_NEAR(bottom, -GetParam().halfHeight, 1e-5f);
    EXPECT_NEAR(widest, GetParam().radius, 1e-5f);
}

Mesh Grid() {
    Mesh mesh;
    BuildBoxGrid(3, 1, 2, mesh);
    return mesh;
}

// A box reaches sqrt(0.5), about 0.707, from the y axis, because its corners lie at 0.5 along both
// x and z. The round shapes are built with 16 segments and again with the fewest allowed, and must
// keep their full size with both. The names become part of the test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnitMeshTest,
    testing::Values(ShapeCase{"Box", [] { return BuildUnitMesh(SolidShape::Box); }, 0.5f, std::sqrt(0.5f)},
                    ShapeCase{"BoxGrid", Grid, 0.5f, std::sqrt(0.5f)},
                    ShapeCase{"Cylinder", [] { return BuildUnitMesh(SolidShape::Cylinder, 16); }, 1.0f, 0.5f},
                    ShapeCase{"Sphere", [] { return BuildUnitMesh(SolidShape::Sphere, 16); }, 0.5f, 0.5f},
                    ShapeCase{"Capsule", [] { return BuildUnitMesh(SolidShape::Capsule, 16); }, 1.0f, 0.5f},
                    ShapeCase{"FewestCylinder", [] { return BuildUnitMesh(SolidShape::Cylinder, kFewestRoundSegments); },
                              1.0f, 0.5f},
                    ShapeCase{"FewestSphere", [] { return BuildUnitMesh(SolidShape::Sphere, kFewestRoundSegments); },
                              0.5f, 0.5f},
                    ShapeCase{"FewestCapsule", [] { return BuildUnitMesh(SolidShape::Capsule, kFewestRoundSegments); },
                              1.0f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxGridTest, CutsEachFaceIntoItsCells) {
    Mesh mesh;
    BuildBoxGrid(3, 1, 2, mesh);
    // Faces across x: 1 x 2 cells, across y: 2 x 3, across z: 3 x 1; two triangles a cell.
    EXPECT_EQ(mesh.FaceCount(), 6u);
    // Two triangles a cell, two opposite sides, and 2 + 6 + 3 cells: 44 in all.
    EXPECT_EQ(mesh.TriangleCount(), 2u * 2 * (2 + 6 + 3));
}

// Growing a solid on screen never takes facets away; each facet stays within
// the width aimed at unless the pass's own count is reached, and a count four
// lower would not have done.
TEST(RoundSegmentsTest, KeepFacetsAboutAsWideAsAimedAt) {
    // 30 is not a multiple of 4, so its last step is shorter than the others.
    for (int most : {20, 24, 30}) {
        const std::vector<int> levels = RoundSegmentLevels(most);
        int before = 0;
        for (float radius = 0; radius <= 40; radius += 0.125f) {
            const int segments = RoundSegmentsFor(radius, most);
            SCOPED_TRACE(testing::Message() << "most " << most << ", radius " << radius << " px: " << segments);
            ASSERT_NE(std::find(levels.begin(), levels.end(), segments), levels.end());
            EXPECT_GE(segments, before);
            // The circumference shared among the segments: a radius of 10 px with 16 segments
            // gives facets about 3.9 px wide.
            const float facet = 2 * std::numbers::pi_v<float> * radius / static_cast<float>(segments);
            if (segments < most) {
                EXPECT_LE(facet, kRoundFacetPixels);
            }
            // The full count is left out because the step up to it may be less than four, as from
            // 28 to 30.
            if (segments > kFewestRoundSegments && segments < most) {
                EXPECT_GT(2 * std::numbers::pi_v<float> * radius / static_cast<float>(segments - 4), kRoundFacetPixels);
            }
            before = segments;
        }
        // The largest radius has to reach the full count, or the checks above would never have
        // covered it.
        EXPECT_EQ(before, most);
    }
}

TEST(RoundSegmentsTest, OddRadiiAndSmallCounts) {
    // Radii that are not finite get the full count, and a negative one is treated like a tiny
    // shape.
    EXPECT_EQ(RoundSegmentsFor(std::nanf(""), 20), 20);
    EXPECT_EQ(RoundSegmentsFor(std::numeric_limits<float>::infinity(), 20), 20);
    EXPECT_EQ(RoundSegmentsFor(-3, 20), kFewestRoundSegments);
    // A pass made with few facets keeps them all.
    EXPECT_EQ(RoundSegmentsFor(0, 6), 6);
    EXPECT_EQ(RoundSegmentLevels(6), std::vector<int>{6});
    // Levels rise by four from the fewest, and the pass's own count closes the list even when it
    // is off that step.
    EXPECT_EQ(RoundSegmentLevels(18), (std::vector<int>{8, 12, 16, 18}));
}

}  // namespace
}  // namespace anvil
