#pragma once
// A booster's activate button shown on its own, with the lock overlay that
// runs down with the booster's cycle.
#include "engine/Math.h"
#include "engine/scene/Component.h"

namespace anvil {
class Button;
class Image;
}  // namespace anvil

namespace anvil::game {

class SpellButton : public ComponentOf<SpellButton> {
public:
    static constexpr std::string_view kTypeName = "SpellButton";

    GameObject* hoverImageGameObject = nullptr;
    Button* activateButton = nullptr;
    Color disabledColor{0.35f, 0.35f, 0.35f, 1};
    Color enabledColor{1, 1, 1, 1};
    Image* hoverImage = nullptr;
    int32_t index = 0;  // 0 gold, 1 speed, 2 strength

    void StartCooldown();
    void HandleUIOnTimerDisable();

    void OnFirstFrame() override;
    void OnFrame() override;
    static void Bind(Binder<SpellButton> b);
};

}  // namespace anvil::game
