/*
 * Builds a callback that logs before it notifies; it holds a reference, so the engine must outlive
 * it.
 */
#include "app/window/Visibility.h"

#include "engine/Engine.h"

namespace anvil::app {

VisibilityCallback ReportVisibility(anvil::Engine& engine) {
    return [&engine](bool shown) {
        engine.GetLog().Write(shown ? "Window shown" : "Window hidden");
        engine.Social().GameVisibilityChanged(shown);
    };
}

}  // namespace anvil::app
