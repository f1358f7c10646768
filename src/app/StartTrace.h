#pragma once
// With ANVIL_START_TRACE set in the environment, each step of the start up to
// the first frame prints one line on standard error: milliseconds since the
// process started, and the step's name. Without it a step costs one test.
#include <string_view>

namespace anvil::app {

void TraceStart(std::string_view step);

}  // namespace anvil::app
