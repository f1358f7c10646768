#include "app/window/Visibility.h"

#include "engine/Engine.h"

namespace anvil::app {

VisibilityCallback PauseWhileHidden(anvil::Engine& engine) {
    return [&engine](bool shown) {
        engine.GetScene().GetTime().timeScale = shown ? 1.0f : 0.0f;
        engine.GetLog().Write(shown ? "Window shown" : "Window hidden");
    };
}

}  // namespace anvil::app
