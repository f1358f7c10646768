#pragma once
// Vector pictures the game builds from simple shapes (a sword, a coin...).
// Coordinates live in the 0..1 square of the rect the picture is drawn in,
// y down; the square is stretched to the rect, so circles become ellipses in
// a rect that is not square.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace anvil {

struct PictureShape {
    enum Kind { Polygon, Circle, Ring };
    Kind kind = Polygon;
    // Polygon: a simple outline (convex or concave, either winding).
    std::vector<Vec2> points;
    // Circle and ring: a ring covers radius - thickness .. radius.
    Vec2 centre{0.5f, 0.5f};
    float radius = 0.5f;
    float thickness = 0.1f;
    Color color;
};

struct Picture {
    std::string name;
    // Painted in order, later shapes on top.
    std::vector<PictureShape> shapes;
};

}  // namespace anvil
