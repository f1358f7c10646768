#include "engine/render/Shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

namespace anvil {
namespace {

// Positions rounded so that the copies of a vertex along seams and at poles
// compare equal.
struct Vec3Key {
    long x, y, z;
    static Vec3Key Of(Vec3 p) { return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)}; }
    friend auto operator<=>(const Vec3Key&, const Vec3Key&) = default;
};

struct ShapeCase {
    SolidShape shape;
    const char* name;
    float halfHeight;  // extent along y
    float radius;      // largest distance from the y axis
};

class UnitMeshTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(UnitMeshTest, IsClosedAndWoundOutward) {
    Mesh mesh = BuildUnitMesh(GetParam().shape, 16);
    ASSERT_GT(mesh.TriangleCount(), 0u);
    // Closed with consistent winding: every directed edge appears once and
    // its reverse once.
    std::map<std::pair<Vec3Key, Vec3Key>, int> edges;
    auto key = [&](int i) { return Vec3Key::Of(mesh.positions[static_cast<size_t>(i)]); };
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        Vec3 a = mesh.positions[static_cast<size_t>(mesh.indices[t])];
        Vec3 b = mesh.positions[static_cast<size_t>(mesh.indices[t + 1])];
        Vec3 c = mesh.positions[static_cast<size_t>(mesh.indices[t + 2])];
        Vec3 normal = Cross(b - a, c - a);
        ASSERT_GT(Length(normal), 1e-7f) << "degenerate triangle " << t / 3;
        // All solids are convex around the origin, so outward means away from it.
        EXPECT_GT(Dot(normal, (a + b + c) / 3.0f), 0) << "triangle " << t / 3 << " faces inward";
        for (int e = 0; e < 3; ++e)
            ++edges[{key(mesh.indices[t + static_cast<size_t>(e)]), key(mesh.indices[t + static_cast<size_t>((e + 1) % 3)])}];
    }
    for (const auto& [edge, count] : edges) {
        EXPECT_EQ(count, 1) << "edge used twice in the same direction";
        auto reverse = edges.find({edge.second, edge.first});
        EXPECT_TRUE(reverse != edges.end()) << "open edge";
    }
}

TEST_P(UnitMeshTest, HasUnitSize) {
    Mesh mesh = BuildUnitMesh(GetParam().shape, 16);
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

INSTANTIATE_TEST_SUITE_P(Shapes, UnitMeshTest,
                         testing::Values(ShapeCase{SolidShape::Box, "Box", 0.5f, std::sqrt(0.5f)},
                                         ShapeCase{SolidShape::Cylinder, "Cylinder", 1.0f, 0.5f},
                                         ShapeCase{SolidShape::Sphere, "Sphere", 0.5f, 0.5f},
                                         ShapeCase{SolidShape::Capsule, "Capsule", 1.0f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anvil
