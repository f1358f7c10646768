#pragma once
// What happens when the window is hidden (minimised, covered by the system)
// or shown again. Services that cover the game register their own.
#include <functional>

namespace anvil {
class Engine;
}

namespace anvil::app {

using VisibilityCallback = std::function<void(bool shown)>;

// Halts the game clock while hidden (time scale 0) and runs it at full speed
// once shown (time scale 1, whatever it was before), logging each change.
VisibilityCallback PauseWhileHidden(anvil::Engine& engine);

}  // namespace anvil::app
