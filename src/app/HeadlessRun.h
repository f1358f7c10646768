#pragma once
#include "app/Options.h"

namespace anvil::app {

// Runs the scenario script without a window; returns the process exit code.
int RunHeadless(const Options& options);

}  // namespace anvil::app
