#include "engine/render/Shapes.h"

#include <numbers>
#include <stdexcept>

namespace anvil {

namespace {

void AddBox(Mesh& mesh) {
    // Each face is spanned by u and v with Cross(u, v) equal to its normal,
    // so listing the corners as (-u-v, +u-v, +u+v, -u+v) winds it outward.
    struct Face { Vec3 normal, u, v; };
    const Face faces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Face& f : faces) {
        int first = static_cast<int>(mesh.positions.size());
        Vec3 c = f.normal * 0.5f;
        mesh.positions.push_back(c - f.u * 0.5f - f.v * 0.5f);
        mesh.positions.push_back(c + f.u * 0.5f - f.v * 0.5f);
        mesh.positions.push_back(c + f.u * 0.5f + f.v * 0.5f);
        mesh.positions.push_back(c - f.u * 0.5f + f.v * 0.5f);
        mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

struct ProfilePoint { float radius, y; };

// Sweeps a profile, listed from top to bottom, around the y axis. Points
// with radius 0 are poles.
void AddRevolved(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    int first = static_cast<int>(mesh.positions.size());
    int ring = segments + 1;
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % segments) /
                          static_cast<float>(segments);
            mesh.positions.push_back({p.radius * std::cos(angle), p.y, p.radius * std::sin(angle)});
        }
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        bool upperIsPole = profile[i].radius == 0;
        bool lowerIsPole = profile[i + 1].radius == 0;
        for (int j = 0; j < segments; ++j) {
            int a = first + static_cast<int>(i) * ring + j;  // upper ring, this angle
            int b = a + 1;                                   // upper ring, next angle
            int c = a + ring;                                // lower ring
            int d = c + 1;
            if (!upperIsPole) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (!lowerIsPole) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    }
}

// Rings of a hemisphere of radius 0.5 whose flat side sits at `baseY`,
// from the pole toward the equator (exclusive of the pole itself).
void AddHemisphereRings(std::vector<ProfilePoint>& profile, float baseY, bool top, int rings) {
    for (int k = 1; k <= rings; ++k) {
        float t = static_cast<float>(top ? k : rings - k + 1) / static_cast<float>(rings);
        float polar = t * std::numbers::pi_v<float> * 0.5f;  // 0 at the pole
        float r = 0.5f * std::sin(polar);
        float dy = 0.5f * std::cos(polar);
        profile.push_back({r, top ? baseY + dy : baseY - dy});
    }
}

}  // namespace

Mesh BuildUnitMesh(SolidShape shape, int segments) {
    if (segments < 3) throw std::invalid_argument("a round solid needs at least 3 segments");
    Mesh mesh;
    int rings = std::max(2, segments / 4);
    switch (shape) {
    case SolidShape::Box:
        AddBox(mesh);
        break;
    case SolidShape::Cylinder:
        AddRevolved(mesh, {{0, 1}, {0.5f, 1}, {0.5f, -1}, {0, -1}}, segments);
        break;
    case SolidShape::Sphere: {
        std::vector<ProfilePoint> profile{{0, 0.5f}};
        int stacks = std::max(2, segments / 2);
        for (int k = 1; k < stacks; ++k) {
            float polar = std::numbers::pi_v<float> * static_cast<float>(k) / static_cast<float>(stacks);
            profile.push_back({0.5f * std::sin(polar), 0.5f * std::cos(polar)});
        }
        profile.push_back({0, -0.5f});
        AddRevolved(mesh, profile, segments);
        break;
    }
    case SolidShape::Capsule: {
        std::vector<ProfilePoint> profile{{0, 1}};
        AddHemisphereRings(profile, 0.5f, true, rings);
        AddHemisphereRings(profile, -0.5f, false, rings);
        profile.push_back({0, -1});
        AddRevolved(mesh, profile, segments);
        break;
    }
    }
    return mesh;
}

ShapeMeshes BuildShapeMeshes(int segments) {
    return {BuildUnitMesh(SolidShape::Box, segments), BuildUnitMesh(SolidShape::Cylinder, segments),
            BuildUnitMesh(SolidShape::Sphere, segments), BuildUnitMesh(SolidShape::Capsule, segments)};
}

}  // namespace anvil
