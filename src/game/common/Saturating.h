#pragma once
// Money and income arithmetic that stops at the limits of its type instead of
// wrapping round into a negative count.
#include <cmath>
#include <concepts>
#include <limits>

namespace anvil::game {

template <std::signed_integral T>
constexpr T SaturatingAdd(T a, T b) {
    T sum{};
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingSub(T a, T b) {
    T difference{};
    if (!__builtin_sub_overflow(a, b, &difference)) return difference;
    return b < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <std::signed_integral T>
constexpr T SaturatingMul(T a, T b) {
    T product{};
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

// Truncates toward zero; NaN gives 0, values past the type's range its limit.
template <std::signed_integral T>
T SaturatingFromFloat(double value) {
    if (std::isnan(value)) return 0;
    // Both limits are powers of two, exact as doubles.
    constexpr double kLow = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double kHigh = -kLow;
    if (value >= kHigh) return std::numeric_limits<T>::max();
    if (value <= kLow) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

}  // namespace anvil::game
