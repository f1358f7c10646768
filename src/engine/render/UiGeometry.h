#pragma once
// Flat 2D geometry for the interface: rounded rects, picture shapes and the
// fill-amount cut, all as triangle lists (three Vec2 per triangle) in canvas
// units.
#include <span>
#include <vector>

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace anvil {

// Ear clipping for a simple polygon of either winding. Appends to `triangles`
// and returns false, appending nothing, when the outline is degenerate or
// crosses itself. `scratch` is working storage kept to avoid allocations.
bool TriangulatePolygon(std::span<const Vec2> polygon, std::vector<int>& scratch,
                        std::vector<Vec2>& triangles);

// `pixelsPerUnit` chooses how finely curves are cut.
void AppendRoundedRect(CanvasRect rect, float cornerRadius, float pixelsPerUnit,
                       std::vector<Vec2>& triangles);

// The shape placed in `rect` (its 0..1 square stretched over the rect).
// Returns false for a polygon that cannot be triangulated.
bool AppendPictureShape(const PictureShape& shape, CanvasRect rect, float pixelsPerUnit,
                        std::vector<Vec2>& polygonScratch, std::vector<int>& indexScratch,
                        std::vector<Vec2>& triangles);

// The part of a rect that a fill amount shows.
struct FillRegion {
    FillMethod method = FillMethod::Horizontal;
    float amount = 1;  // clamped to 0..1
    CanvasRect rect;
};

// Appends the part of triangle abc inside the region, as triangles.
void AppendFilledPart(Vec2 a, Vec2 b, Vec2 c, const FillRegion& region, std::vector<Vec2>& out);

}  // namespace anvil
