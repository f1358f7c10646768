#pragma once
// The world's triangles as corners and three indices into them per
// triangle, in draw order.
#include <SDL2/SDL_render.h>

#include <vector>

namespace anvil {

struct WorldTriangles {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> order;

    size_t TriangleCount() const { return order.size() / 3; }
    // The `i`th corner in draw order.
    const SDL_Vertex& Corner(size_t i) const { return vertices[static_cast<size_t>(order[i])]; }
    // The corners in draw order, one after another.
    void Flatten(std::vector<SDL_Vertex>& out) const {
        out.resize(order.size());
        for (size_t i = 0; i < order.size(); ++i) out[i] = Corner(i);
    }
    void Clear() {
        vertices.clear();
        order.clear();
    }
};

}  // namespace anvil
