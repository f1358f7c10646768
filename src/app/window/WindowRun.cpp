#include "app/window/WindowRun.h"

#include <stdexcept>

namespace anvil::app {

int RunWindow(const Options&) { throw std::runtime_error("the window is being written"); }

}  // namespace anvil::app
