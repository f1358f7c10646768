#pragma once
#include "app/Options.h"

namespace anvil::app {

// Opens the game's window and runs it until the player closes it; returns the exit code.
int RunWindow(const Options& options);

}  // namespace anvil::app
