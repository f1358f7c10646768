#pragma once
// Where two triangle lists drawn in order give different pixels: a pixel
// shows the same in both unless some place in the lists holds different
// triangles and one of them covers it. Used when the light changes and only
// the triangles it shades differently need drawing again.
#include <SDL2/SDL_render.h>

#include <vector>

#include "engine/render/DirtyRegion.h"

namespace anvil {

// Adds to `dirty` the tiles (of `tileSize` pixels) inside `bounds` that any
// triangle differing between `before` and `after`, place by place, reaches.
// A triangle present in only one of the lists differs. Tiles wholly inside
// one of `hidden` (covered by something opaque drawn over the triangles) are
// left out.
void AddChangedTriangles(const std::vector<SDL_Vertex>& before, const std::vector<SDL_Vertex>& after,
                         const SDL_Rect& bounds, const std::vector<SDL_Rect>& hidden, DirtyRegion& dirty,
                         int tileSize = 16);

}  // namespace anvil
