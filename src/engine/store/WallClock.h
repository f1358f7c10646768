#pragma once
// The wall clock (seconds since 1970, UTC) the store stamps its commits with
// and the game measures time away by. Its offset moves it for tests and
// scenarios without touching the machine's clock.
#include <cstdint>
#include <functional>

namespace anvil {

struct WallClock {
    std::function<int64_t()> source;  // empty: the system clock
    int64_t offsetSeconds = 0;

    int64_t Now() const;
};

}  // namespace anvil
