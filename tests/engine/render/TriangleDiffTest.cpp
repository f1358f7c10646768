/*
 * Checks which tiles AddChangedTriangles marks dirty when one triangle of two changes colour
 * between two vertex lists. The test works out on its own the range of tiles that the changed
 * triangle's box reaches, then probes a point in each tile of the grid and expects it to be
 * covered exactly when the tile is in that range.
 */
#include "engine/render/TriangleDiff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace anvil {
namespace {

SDL_Vertex At(float x, float y, Uint8 red) { return SDL_Vertex{{x, y}, {red, 0, 0, 255}, {0, 0}}; }

bool Covers(const std::vector<SDL_Rect>& rects, int x, int y) {
    const SDL_Point p{x, y};
    for (const SDL_Rect& r : rects)
        if (SDL_PointInRect(&p, &r)) return true;
    return false;
}

struct TileCase {
    const char* name;
    int tileSize;
    float x0, y0, x1, y1;  // the box of the triangle that changes colour
};
void PrintTo(const TileCase& c, std::ostream* out) { *out << c.name; }

class TriangleDiffTest : public testing::TestWithParam<TileCase> {};

// A triangle that changes colour marks every tile its box reaches (a pixel
// of margin around it) and none past that, whether the tile size is a power
// of two or not and when the triangle reaches past the bounds.
TEST_P(TriangleDiffTest, MarksTheTilesAChangedTriangleReaches) {
    const TileCase& c = GetParam();
    const SDL_Rect bounds{0, 0, 200, 120};
    const std::vector<SDL_Vertex> before{At(c.x0, c.y0, 10), At(c.x1, c.y0, 10), At(c.x0, c.y1, 10),
                                         At(150, 100, 10),  At(160, 100, 10),  At(150, 110, 10)};
    std::vector<SDL_Vertex> after = before;
    // Positions stay as they were, so only the colour can make the first triangle count as
    // changed.
    for (int i = 0; i < 3; ++i) after[static_cast<size_t>(i)].color.r = 200;
    DirtyRegion dirty(64);
    AddChangedTriangles(before, after, bounds, {}, dirty, c.tileSize);

    const int tile = c.tileSize;
    // Floor, divide, then clamp: coordinates past the bounds fall into the nearest edge tile, so
    // -31 gives -31 / 16 = -1 and then 0.
    auto tileOf = [&](float v, int limit) { return std::clamp(static_cast<int>(std::floor(v)) / tile, 0, limit); };
    const int columns = (bounds.w + tile - 1) / tile, rows = (bounds.h + tile - 1) / tile;
    // OnTileEdges16 shows what the margin does: x runs from 48 to 79, which is tiles 3 and 4, but
    // 47 and 80 reach tiles 2 and 5.
    const int c0 = tileOf(c.x0 - 1, columns - 1), c1 = tileOf(c.x1 + 1, columns - 1);
    const int r0 = tileOf(c.y0 - 1, rows - 1), r1 = tileOf(c.y1 + 1, rows - 1);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const bool marked = column >= c0 && column <= c1 && row >= r0 && row <= r1;
            // The middle of the tile, held inside the bounds: the last column of 16 starts at 192,
            // and 192 + 8 = 200 is already outside, so 199 is used.
            const int x = std::min(column * tile + tile / 2, bounds.w - 1), y = std::min(row * tile + tile / 2, bounds.h - 1);
            EXPECT_EQ(Covers(dirty.Rects(), x, y), marked) << "tile " << column << ", " << row;
        }
    EXPECT_FALSE(Covers(dirty.Rects(), 155, 105)) << "the unchanged triangle";
}

INSTANTIATE_TEST_SUITE_P(Tiles, TriangleDiffTest,
                         testing::Values(TileCase{"Inside16", 16, 40, 40, 70, 60}, TileCase{"Inside10", 10, 40, 40, 70, 60},
                                         TileCase{"OnTileEdges16", 16, 48, 32, 79, 63},
                                         TileCase{"OnTileEdges10", 10, 41, 31, 69, 59},
                                         TileCase{"PastTheTopLeft16", 16, -30, -25, 20, 18},
                                         TileCase{"PastTheTopLeft10", 10, -30, -25, 20, 18},
                                         TileCase{"PastTheBottomRight16", 16, 170, 90, 260, 150},
                                         TileCase{"PastTheBottomRight10", 10, 170, 90, 260, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace anvil
