/*
 * Maintains a short list of pixel rectangles that covers everything added, sometimes with extra
 * area. Add appends, merges overlaps, then joins the cheapest pair until the limit holds. Each
 * join can create new overlaps, so merging runs again after it. Because no two rectangles overlap
 * once Add returns, Area is a plain sum.
 */
#include "engine/render/DirtyRegion.h"

#include <algorithm>

namespace anvil {

namespace {
long AreaOf(const SDL_Rect& r) { return static_cast<long>(r.w) * static_cast<long>(r.h); }
}  // namespace

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectsMeet(const SDL_Rect& a, const SDL_Rect& b) {
    // Strict comparisons mean shared edges do not meet: x 0 with width 10 and x 10 stay separate.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

long DirtyRegion::Area() const {
    long area = 0;
    for (const SDL_Rect& r : rects_) area += AreaOf(r);
    return area;
}

void DirtyRegion::Add(const SDL_Rect& rect) {
    if (rect.w <= 0 || rect.h <= 0) return;
    rects_.push_back(rect);
    MergeOverlapping();
    while (rects_.size() > maxRects_) {
        size_t bestA = 0, bestB = 1;
        long bestGrowth = -1;
        for (size_t a = 0; a < rects_.size(); ++a)
            for (size_t b = a + 1; b < rects_.size(); ++b) {
                // Two 10 x 10 rects at x 0 and x 20 have a 30 x 10 union, so growth is 300 - 100 -
                // 100 = 100. Separate rects never give a negative growth, which leaves -1 free to
                // mean none yet.
                const long growth = AreaOf(UnionOf(rects_[a], rects_[b])) - AreaOf(rects_[a]) - AreaOf(rects_[b]);
                if (bestGrowth < 0 || growth < bestGrowth) bestGrowth = growth, bestA = a, bestB = b;
            }
        rects_[bestA] = UnionOf(rects_[bestA], rects_[bestB]);
        rects_.erase(rects_.begin() + static_cast<long>(bestB));
        MergeOverlapping();
    }
}

// Rects drawn twice where they overlap would cost twice, so overlapping
// ones become their union, until none overlap.
void DirtyRegion::MergeOverlapping() {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < rects_.size() && !merged; ++a)
            for (size_t b = a + 1; b < rects_.size() && !merged; ++b)
                if (RectsMeet(rects_[a], rects_[b])) {
                    rects_[a] = UnionOf(rects_[a], rects_[b]);
                    // Since b is greater than a, erasing it leaves index a valid. The scan then
                    // restarts, as the grown rect may meet ones already passed; each merge removes
                    // a rect, so this ends.
                    rects_.erase(rects_.begin() + static_cast<long>(b));
                    merged = true;
                }
    }
}

}  // namespace anvil
