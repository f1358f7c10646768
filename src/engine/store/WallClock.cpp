/*
 * Reads the time in whole seconds from the caller's source, or from the system clock without one,
 * and adds the offset.
 */
#include "engine/store/WallClock.h"

#include <chrono>

namespace anvil {

int64_t WallClock::Now() const {
    const int64_t base = source ? source()
                                : std::chrono::duration_cast<std::chrono::seconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count();
    return base + offsetSeconds;
}

}  // namespace anvil
