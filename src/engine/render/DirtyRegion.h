#pragma once
// The part of the output that must be drawn again, as a few rectangles of
// pixels. Rectangles that overlap are merged, and past the limit the two whose
// union adds the least area are merged, so drawing stays a few passes.
#include <SDL2/SDL_rect.h>

#include <cstddef>
#include <vector>

namespace anvil {

class DirtyRegion {
public:
    explicit DirtyRegion(size_t maxRects = 4) : maxRects_(maxRects < 1 ? 1 : maxRects) {}

    // Rects with no area are ignored.
    void Add(const SDL_Rect& rect);
    void Clear() { rects_.clear(); }
    bool Empty() const { return rects_.empty(); }
    const std::vector<SDL_Rect>& Rects() const { return rects_; }
    long Area() const;

private:
    void MergeOverlapping();

    size_t maxRects_;
    std::vector<SDL_Rect> rects_;
};

SDL_Rect UnionOf(const SDL_Rect& a, const SDL_Rect& b);
bool RectsMeet(const SDL_Rect& a, const SDL_Rect& b);

}  // namespace anvil
