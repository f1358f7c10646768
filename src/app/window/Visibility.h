#pragma once
// What happens when the window is hidden (minimised, covered by the system)
// or shown again: the social service hears it, and through its visibility
// callback the game pauses its clock.
#include <functional>

namespace anvil {
class Engine;
}

namespace anvil::app {

using VisibilityCallback = std::function<void(bool shown)>;

// Tells the engine's social service, and logs each change.
VisibilityCallback ReportVisibility(anvil::Engine& engine);

}  // namespace anvil::app
