#pragma once
// Telling one frame's draw list from the last: which entries differ, and
// where on the output a world entry lands.
#include <SDL2/SDL_rect.h>

#include <algorithm>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/WorldPass.h"

namespace anvil {

// Calls gone(i) for each entry of `before` and came(j) for each entry of
// `after` that is not matched by an equal entry: the common start and end are
// matched as they stand, and between them lists of one length are matched
// place by place, others not at all.
template <class T, class Same, class Gone, class Came>
void DiffLists(std::span<const T> before, std::span<const T> after, Same same, Gone gone, Came came) {
    const size_t shortest = std::min(before.size(), after.size());
    size_t head = 0;
    while (head < shortest && same(before[head], after[head])) ++head;
    size_t tail = 0;
    while (tail < shortest - head && same(before[before.size() - 1 - tail], after[after.size() - 1 - tail])) ++tail;
    const size_t beforeEnd = before.size() - tail, afterEnd = after.size() - tail;
    if (beforeEnd - head == afterEnd - head) {
        for (size_t i = head; i < beforeEnd; ++i)
            if (!same(before[i], after[i])) gone(i), came(i);
        return;
    }
    for (size_t i = head; i < beforeEnd; ++i) gone(i);
    for (size_t j = head; j < afterEnd; ++j) came(j);
}

bool SameSolid(const SolidDraw& a, const SolidDraw& b);
bool SameCamera(const CameraView& a, const CameraView& b);
bool SameParticle(const ParticleDraw& a, const ParticleDraw& b);
bool SameWorldText(const WorldTextDraw& a, const WorldTextDraw& b);

// Output pixels that can hold any part of the solid, a pixel of margin
// included; the whole viewport when part of it lies outside the near..far range.
SDL_Rect SolidBounds(const SolidDraw& solid, const WorldProjection& projection);
// Around every particle of the list; empty without any.
SDL_Rect ParticleBounds(std::span<const ParticleDraw> particles, const WorldProjection& projection);

}  // namespace anvil
