#pragma once
// Plays the window sound when its window is shown: each time it is enabled
// (`activateOnEnable`) and on its first frame (`activateOnStart`), only when
// the sound player exists.
#include <cstdint>

#include "engine/scene/Component.h"

namespace anvil::game {

class OnWindowAppear : public ComponentOf<OnWindowAppear> {
public:
    static constexpr std::string_view kTypeName = "OnWindowAppear";

    bool activateOnEnable = false;
    bool activateOnStart = false;

    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;
    static void Bind(Binder<OnWindowAppear> b);

private:
    // A window hidden and shown again within one frame never left the screen.
    uint64_t hiddenInFrame_ = UINT64_MAX;
};

}  // namespace anvil::game
