#pragma once
// Starts reading something the start needs on a thread of its own, in the
// "C" locale whatever the process's: SDL switches the process's locale for a
// moment while it connects to the display, and what is read holds numbers.
#include <clocale>
#include <future>
#include <utility>

namespace anvil::app {

template <typename Read>
auto ReadAhead(Read read) -> std::future<decltype(read())> {
    return std::async(std::launch::async, [read = std::move(read)]() mutable {
        const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        if (c) uselocale(c);
        struct Restore {
            locale_t c;
            ~Restore() {
                if (!c) return;
                uselocale(LC_GLOBAL_LOCALE);
                freelocale(c);
            }
        } restore{c};
        return read();
    });
}

}  // namespace anvil::app
