#pragma once
// What a component remembers of its own last work (what it last laid out,
// last wrote). A copy of the component starts without it and works its own
// out afresh, as a clone's objects are not the template's.
#include <optional>

namespace anvil::game {

template <class T>
struct ForgottenOnCopy {
    std::optional<T> last;

    ForgottenOnCopy() = default;
    ForgottenOnCopy(const ForgottenOnCopy&) {}
    ForgottenOnCopy& operator=(const ForgottenOnCopy&) = delete;
};

}  // namespace anvil::game
