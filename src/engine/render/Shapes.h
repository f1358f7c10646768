#pragma once
// Triangle meshes of the unit solids. Every triangle (a, b, c) is wound so
// that Cross(b - a, c - a) points out of the solid.
#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

struct Mesh {
    std::vector<Vec3> positions;
    std::vector<int> indices;  // three per triangle
    size_t TriangleCount() const { return indices.size() / 3; }
};

// Segments sets how many facets go around the round solids.
Mesh BuildUnitMesh(SolidShape shape, int segments = 20);

// One mesh per SolidShape, indexed by the enum's value.
using ShapeMeshes = std::array<Mesh, 4>;
ShapeMeshes BuildShapeMeshes(int segments = 20);

}  // namespace anvil
