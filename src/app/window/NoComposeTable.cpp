/*
 * Sets the variable only when it is absent, and later removes only what it set.
 */
#include "app/window/NoComposeTable.h"

#include <cstdlib>

namespace anvil::app {

NoComposeTable::NoComposeTable() : named_(!std::getenv(kVariable) && setenv(kVariable, "/dev/null", 0) == 0) {}

NoComposeTable::~NoComposeTable() {
    if (named_) unsetenv(kVariable);
}

}  // namespace anvil::app
