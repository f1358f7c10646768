/*
 * Prints the timed steps of the start; the environment is looked up once, on the first call.
 */
#include "app/StartTrace.h"

#include <cstdio>
#include <cstdlib>

#include "app/window/FrameCosts.h"

namespace anvil::app {

void TraceStart(std::string_view step) {
    static const bool enabled = std::getenv("ANVIL_START_TRACE") != nullptr;
    if (!enabled) return;
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "start %7.1f ms  %.*s\n", FrameCosts::SecondsSinceProcessStart() * 1000.0,
                 static_cast<int>(step.size()), step.data());
}

}  // namespace anvil::app
