#include "engine/render/TriangleDiff.h"

#include <algorithm>
#include <cmath>

namespace anvil {

namespace {

bool SamePlace(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a &&
           a.tex_coord.x == b.tex_coord.x && a.tex_coord.y == b.tex_coord.y;
}

class TileMask {
public:
    TileMask(const SDL_Rect& bounds, int tileSize)
        : bounds_(bounds), tile_(std::max(1, tileSize)), columns_((bounds.w + tile_ - 1) / tile_),
          rows_((bounds.h + tile_ - 1) / tile_), marks_(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0) {}

    // Marks the tiles under a triangle's box, a pixel wider each way for the
    // rasteriser's rounding.
    void MarkTriangle(const SDL_Vertex* v) {
        const float x0 = std::min({v[0].position.x, v[1].position.x, v[2].position.x}) - 1;
        const float x1 = std::max({v[0].position.x, v[1].position.x, v[2].position.x}) + 1;
        const float y0 = std::min({v[0].position.y, v[1].position.y, v[2].position.y}) - 1;
        const float y1 = std::max({v[0].position.y, v[1].position.y, v[2].position.y}) + 1;
        if (!(x1 >= static_cast<float>(bounds_.x) && y1 >= static_cast<float>(bounds_.y) &&
              x0 < static_cast<float>(bounds_.x + bounds_.w) && y0 < static_cast<float>(bounds_.y + bounds_.h)))
            return;
        const int c0 = Column(x0), c1 = Column(x1), r0 = Row(y0), r1 = Row(y1);
        for (int r = r0; r <= r1; ++r)
            std::fill(marks_.begin() + Index(c0, r), marks_.begin() + Index(c1, r) + 1, char{1});
    }

    // Clears the tiles wholly inside `cover`.
    void Unmark(const SDL_Rect& cover) {
        SDL_Rect inside{};
        if (!SDL_IntersectRect(&cover, &bounds_, &inside)) return;
        const int c0 = (inside.x - bounds_.x + tile_ - 1) / tile_, r0 = (inside.y - bounds_.y + tile_ - 1) / tile_;
        const int c1 = (inside.x + inside.w - bounds_.x) / tile_, r1 = (inside.y + inside.h - bounds_.y) / tile_;
        for (int r = r0; r < std::min(rows_, r1); ++r)
            for (int c = c0; c < std::min(columns_, c1); ++c) marks_[Index(c, r)] = 0;
    }

    // Runs of marked tiles on a row, grown down over the rows below while the
    // same run is marked there.
    void AddTo(DirtyRegion& dirty) {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_;) {
                if (!marks_[Index(c, r)]) {
                    ++c;
                    continue;
                }
                int end = c;
                while (end < columns_ && marks_[Index(end, r)]) ++end;
                int below = r + 1;
                while (below < rows_ && RunMarked(c, end, below)) {
                    std::fill(marks_.begin() + Index(c, below), marks_.begin() + Index(end - 1, below) + 1, char{0});
                    ++below;
                }
                const int x = bounds_.x + c * tile_, y = bounds_.y + r * tile_;
                dirty.Add({x, y, std::min(end * tile_, bounds_.w) - c * tile_, std::min(below * tile_, bounds_.h) - r * tile_});
                c = end;
            }
    }

private:
    // Pixels left of or above the bounds clamp to the first tile either way,
    // so a shift serves for a tile size that is a power of two.
    int TileOf(float offset) const {
        // std::floor is a library call here, and this runs for every
        // changed triangle; screen coordinates are far inside int's range.
        const int truncated = static_cast<int>(offset);
        const int pixel = static_cast<float>(truncated) > offset ? truncated - 1 : truncated;
        return shift_ >= 0 ? pixel >> shift_ : pixel / tile_;
    }
    int Column(float x) const { return std::clamp(TileOf(x - static_cast<float>(bounds_.x)), 0, columns_ - 1); }
    int Row(float y) const { return std::clamp(TileOf(y - static_cast<float>(bounds_.y)), 0, rows_ - 1); }
    static int ShiftFor(int tile) {
        for (int shift = 0; shift < 30; ++shift)
            if ((1 << shift) == tile) return shift;
        return -1;
    }
    long Index(int c, int r) const { return static_cast<long>(r) * columns_ + c; }
    bool RunMarked(int from, int to, int r) const {
        for (int c = from; c < to; ++c)
            if (!marks_[Index(c, r)]) return false;
        // Only the same run: a wider one is left for its own rect.
        return (from == 0 || !marks_[Index(from - 1, r)]) && (to == columns_ || !marks_[Index(to, r)]);
    }

    SDL_Rect bounds_;
    int tile_, columns_, rows_;
    int shift_ = ShiftFor(tile_);
    std::vector<char> marks_;
};

}  // namespace

void AddChangedTriangles(const std::vector<SDL_Vertex>& before, const std::vector<SDL_Vertex>& after,
                         const SDL_Rect& bounds, const std::vector<SDL_Rect>& hidden, DirtyRegion& dirty,
                         int tileSize) {
    if (bounds.w <= 0 || bounds.h <= 0) return;
    TileMask mask(bounds, tileSize);
    const size_t common = std::min(before.size(), after.size()) / 3 * 3;
    for (size_t i = 0; i < common; i += 3) {
        if (SameVertex(before[i], after[i]) && SameVertex(before[i + 1], after[i + 1]) &&
            SameVertex(before[i + 2], after[i + 2]))
            continue;
        mask.MarkTriangle(&after[i]);
        if (!SamePlace(before[i], after[i]) || !SamePlace(before[i + 1], after[i + 1]) ||
            !SamePlace(before[i + 2], after[i + 2]))
            mask.MarkTriangle(&before[i]);
    }
    for (size_t i = common; i + 2 < before.size(); i += 3) mask.MarkTriangle(&before[i]);
    for (size_t i = common; i + 2 < after.size(); i += 3) mask.MarkTriangle(&after[i]);
    for (const SDL_Rect& cover : hidden) mask.Unmark(cover);
    mask.AddTo(dirty);
}

}  // namespace anvil
