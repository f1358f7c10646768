#pragma once
// Triangle meshes of the unit solids. Every triangle (a, b, c) is wound so
// that Cross(b - a, c - a) points out of the solid. Triangles are grouped into
// flat faces, which the renderer orders as one piece.
#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<int> indices;     // three per triangle
    std::vector<int> faceStarts;  // first triangle of each flat face, ascending from 0

    size_t TriangleCount() const { return indices.size() / 3; }
    size_t FaceCount() const { return faceStarts.size(); }
    // Triangles [first, end) of face `face`.
    size_t FaceEnd(size_t face) const {
        return face + 1 < faceStarts.size() ? static_cast<size_t>(faceStarts[face + 1]) : TriangleCount();
    }
    void Clear() {
        positions.clear();
        indices.clear();
        faceStarts.clear();
    }
};

// `segments` sets how many facets go around the round solids.
Mesh BuildUnitMesh(SolidShape shape, int segments = 20);

// The unit box with its faces cut into a grid: `cellsX` cells along x and so
// on. Neighbouring faces cut their shared edge alike, so no cracks open.
void BuildBoxGrid(int cellsX, int cellsY, int cellsZ, Mesh& out);

// One mesh per SolidShape, indexed by the enum's value.
using ShapeMeshes = std::array<Mesh, 4>;
ShapeMeshes BuildShapeMeshes(int segments = 20);

// How many facets go around a round solid `radiusPixels` in radius on
// screen: enough that each is about kRoundFacetPixels across, so a small or
// distant one is not cut into facets smaller than a pixel. A multiple of
// four from kFewestRoundSegments, or `most` itself, and never above `most`.
inline constexpr float kRoundFacetPixels = 4.0f;
inline constexpr int kFewestRoundSegments = 8;
int RoundSegmentsFor(float radiusPixels, int most);
// Every count RoundSegmentsFor can give for `most`, ascending.
std::vector<int> RoundSegmentLevels(int most);

}  // namespace anvil
