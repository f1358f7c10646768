/*
 * Turns an image's fill amount into the x scale and x position of a solid, skipping frames whose
 * inputs match those it was last laid out for.
 */
#include "game/presentation/WorldBar.h"

#include <algorithm>
#include <bit>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace anvil::game {

void WorldBar::OnFrame() {
    if (!source || !fill) return;
    // The fill only moves when the amount, the width or the solid does.
    const Shown now{fill->Id(), std::bit_cast<uint32_t>(source->fillAmount), std::bit_cast<uint32_t>(width)};
    if (shown_.last != now) Lay(now);
}

void WorldBar::Lay(const Shown& now) {
    shown_.last = now;
    float f = std::clamp(source->fillAmount, 0.0f, 1.0f);
    Vec3 s = fill->LocalScale();
    Vec3 p = fill->LocalPosition();
    fill->SetLocalScale({width * f, s.y, s.z});
    // Keeps the left edge at -width / 2: width 2 at 0.25 gives scale 0.5, centre -0.75, edge -1.
    fill->SetLocalPosition({-width * (1 - f) / 2, p.y, p.z});
}

void WorldBar::Bind(Binder<WorldBar> b) {
    b.Field("source", &WorldBar::source);
    b.Field("fill", &WorldBar::fill);
    b.Field("width", &WorldBar::width);
}

}  // namespace anvil::game
