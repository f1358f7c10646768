#pragma once
// Short money text for labels: the value rounded to a whole number (halves to
// even), divided by 1000 while it is at least 1000 (at most five times), shown
// with up to two decimals and a magnitude letter: 1500 -> "1.5K",
// 1234567 -> "1.23M", 999999 -> "1000K". Zero is "0"; a value that rounds to
// zero is ""; negative values are never scaled ("-5000"). The player may
// choose scientific notation instead of the letters in the settings.
#include <array>
#include <concepts>
#include <string>

#include "game/economy/Decimal.h"

namespace anvil::game {

class FormatNumsHelper {
public:
    // Index i is the letter of 1000^i: "", "K", "M", "B", "T", "Q".
    static const std::array<std::string, 6>& names();

    // 1.5e3, 1.23e15: two decimals at most. The double form switches to it
    // from 1000 on while the settings ask for scientific notation.
    static std::string FormatScientific(double value);

    // The form every label uses. The value is narrowed to float and rounded
    // there, then scaled in double and its 15-significant-digit decimal form
    // is rounded to two places, halves away from zero.
    static std::string FormatNum(double num);
    // Rounding and scaling in float; 7 significant digits before the two-place rounding.
    static std::string FormatNum(float num);
    // Rounding, comparison and scaling in exact decimal arithmetic.
    static std::string FormatNum(const Decimal& num);

    // Prices, rates and counts go through the double form.
    template <std::integral Whole>
        requires(!std::same_as<Whole, bool>)
    static std::string FormatNum(Whole num) {
        return FormatNum(static_cast<double>(num));
    }
};

}  // namespace anvil::game
