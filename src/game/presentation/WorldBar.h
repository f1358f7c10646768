#pragma once
// A bar standing in the world (an enemy's health over its head): the fill
// amount of an image on the same object, shown as the width of a solid.
#include <cstdint>

#include "engine/scene/Component.h"
#include "game/common/ForgottenOnCopy.h"

namespace anvil {
class Image;
}

namespace anvil::game {

class WorldBar : public ComponentOf<WorldBar> {
public:
    static constexpr std::string_view kTypeName = "WorldBar";

    Image* source = nullptr;
    GameObject* fill = nullptr;  // a unit-wide solid centred on the bar
    float width = 1;             // of the full bar, in the bar's local units

    void OnFrame() override;
    static void Bind(Binder<WorldBar> b);

private:
    struct Shown {
        uint64_t fill = 0;
        uint32_t amount = 0, width = 0;  // as their bits
        bool operator==(const Shown&) const = default;
    };
    // Out of line, so a frame with nothing to do is only the compare.
    [[gnu::noinline]] void Lay(const Shown& now);
    ForgottenOnCopy<Shown> shown_;  // what the fill was last laid out for
};

}  // namespace anvil::game
