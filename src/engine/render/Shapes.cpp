#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace anvil {

namespace {

void BeginFace(Mesh& mesh) { mesh.faceStarts.push_back(static_cast<int>(mesh.TriangleCount())); }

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
        // A band between two rows at one height is a flat disc: one face.
        bool flatBand = profile[i].y == profile[i + 1].y;
        if (flatBand) BeginFace(mesh);
        for (int j = 0; j < segments; ++j) {
            if (!flatBand) BeginFace(mesh);
            int a = first + static_cast<int>(i) * ring + j;  // upper row, this angle
            int b = a + 1;                                   // upper row, next angle
            int c = a + ring;                                // lower row
            int d = c + 1;
            if (!upperIsPole) mesh.indices.insert(mesh.indices.end(), {a, b, c});
            if (!lowerIsPole) mesh.indices.insert(mesh.indices.end(), {b, d, c});
        }
    }
}

// Rows of a hemisphere of radius 0.5 whose flat side sits at `baseY`, from
// next to the pole to the equator for the top one, the reverse for the bottom.
void AddHemisphereRows(std::vector<ProfilePoint>& profile, float baseY, bool top, int rows) {
    for (int k = 1; k <= rows; ++k) {
        float t = static_cast<float>(top ? k : rows - k + 1) / static_cast<float>(rows);
        float polar = t * std::numbers::pi_v<float> * 0.5f;  // 0 at the pole
        float r = 0.5f * std::sin(polar);
        float dy = 0.5f * std::cos(polar);
        profile.push_back({r, top ? baseY + dy : baseY - dy});
    }
}

}  // namespace

void BuildBoxGrid(int cellsX, int cellsY, int cellsZ, Mesh& mesh) {
    mesh.Clear();
    const int cells[3] = {std::max(1, cellsX), std::max(1, cellsY), std::max(1, cellsZ)};
    // Each face is spanned by axes u and v with Cross(u, v) equal to its
    // normal, so walking +u then +v winds it outward.
    struct Face { Vec3 normal; int u, v; };
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const Face faces[] = {
        {{1, 0, 0}, 1, 2},  {{-1, 0, 0}, 2, 1}, {{0, 1, 0}, 2, 0},
        {{0, -1, 0}, 0, 2}, {{0, 0, 1}, 0, 1},  {{0, 0, -1}, 1, 0},
    };
    for (const Face& f : faces) {
        BeginFace(mesh);
        int first = static_cast<int>(mesh.positions.size());
        int nu = cells[f.u], nv = cells[f.v];
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                float su = static_cast<float>(i) / static_cast<float>(nu) - 0.5f;
                float sv = static_cast<float>(j) / static_cast<float>(nv) - 0.5f;
                mesh.positions.push_back(f.normal * 0.5f + axes[f.u] * su + axes[f.v] * sv);
            }
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                int p = first + j * (nu + 1) + i;
                int q = p + 1, r = p + nu + 1, s = r + 1;
                mesh.indices.insert(mesh.indices.end(), {p, q, s, p, s, r});
            }
    }
}

Mesh BuildUnitMesh(SolidShape shape, int segments) {
    if (segments < 3) throw std::invalid_argument("a round solid needs at least 3 segments");
    Mesh mesh;
    int rows = std::max(2, segments / 4);
    switch (shape) {
    case SolidShape::Box:
        BuildBoxGrid(1, 1, 1, mesh);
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
        AddHemisphereRows(profile, 0.5f, true, rows);
        AddHemisphereRows(profile, -0.5f, false, rows);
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

int RoundSegmentsFor(float radiusPixels, int most) {
    const float wanted = 2.0f * std::numbers::pi_v<float> * radiusPixels / kRoundFacetPixels;
    // Also the answer for a radius that is not a number.
    if (most <= kFewestRoundSegments || !(wanted < static_cast<float>(most))) return most;
    const int level = std::max(kFewestRoundSegments, (static_cast<int>(std::ceil(wanted)) + 3) / 4 * 4);
    return std::min(level, most);
}

std::vector<int> RoundSegmentLevels(int most) {
    std::vector<int> levels;
    for (int segments = kFewestRoundSegments; segments < most; segments += 4) levels.push_back(segments);
    levels.push_back(most);
    return levels;
}

}  // namespace anvil
