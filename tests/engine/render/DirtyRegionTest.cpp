// The dirty region stays a few rectangles that cover everything added,
// without drawing any pixel twice.
#include "engine/render/DirtyRegion.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/FrameDiff.h"

namespace anvil {
namespace {

// Right and bottom edges are exclusive: a rect at 0 with width 10 covers x from 0 to 9, and a rect
// with no width covers nothing.
bool Covered(const DirtyRegion& region, int x, int y) {
    for (const SDL_Rect& r : region.Rects())
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

TEST(DirtyRegionTest, CoversEveryAddedPixelInAFewRectsThatDoNotOverlap) {
    // At most three rects may be kept. Six of the seven added below have an area and only the
    // first two overlap, so rects that lie apart have to be merged.
    DirtyRegion region(3);
    const std::vector<SDL_Rect> added = {{0, 0, 10, 10}, {5, 5, 10, 10}, {100, 100, 5, 5}, {200, 0, 4, 4},
                                         {0, 300, 8, 8}, {50, 50, 0, 20}, {300, 300, 2, 2}};
    for (const SDL_Rect& r : added) region.Add(r);
    EXPECT_LE(region.Rects().size(), 3u);
    for (const SDL_Rect& r : added)
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ASSERT_TRUE(Covered(region, x, y)) << x << "," << y;
    for (size_t a = 0; a < region.Rects().size(); ++a)
        for (size_t b = a + 1; b < region.Rects().size(); ++b)
            EXPECT_FALSE(RectsMeet(region.Rects()[a], region.Rects()[b]));
    EXPECT_FALSE(Covered(region, 50, 55)) << "a rect with no width adds nothing";
}

// Indices reported as gone refer to the list before, those reported as came to the list after.
TEST(DirtyRegionTest, ListsAreMatchedByTheirCommonEndsThenPlaceByPlace) {
    struct Case {
        std::vector<int> before, after, gone, came;
    };
    // For 1,2,3,4 against 1,5,6,4 the ends 1 and 4 match, and the middles are compared by place,
    // giving 1 and 2 on both sides. For 1,1 against 1 the front is matched first, so index 1 is
    // the one gone.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, {}, {}},
        {{1, 2, 3}, {1, 9, 3}, {1}, {1}},
        {{1, 2, 3}, {1, 3}, {1}, {}},
        {{1, 3}, {1, 2, 3}, {}, {1}},
        {{1, 2, 3, 4}, {1, 5, 6, 4}, {1, 2}, {1, 2}},
        {{}, {7, 8}, {}, {0, 1}},
        {{7, 8}, {}, {0, 1}, {}},
        {{1, 1}, {1}, {1}, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> gone, came;
        DiffLists<int>(c.before, c.after, [](int a, int b) { return a == b; },
                       [&](size_t i) { gone.push_back(static_cast<int>(i)); },
                       [&](size_t j) { came.push_back(static_cast<int>(j)); });
        EXPECT_EQ(gone, c.gone);
        EXPECT_EQ(came, c.came);
    }
}

}  // namespace
}  // namespace anvil
