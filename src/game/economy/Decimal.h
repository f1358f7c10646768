#pragma once
// Exact decimal number: value = ±magnitude / 10^scale with a magnitude below
// 2^96 and a scale of 0 to 28 decimal places. Only the operations the number
// formatter needs; nothing here goes through binary floating point.
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace anvil::game {

class Decimal {
public:
    static constexpr int kMaxScale = 28;
    // 2^96 - 1 = 79228162514264337593543950335 has 29 digits.
    static constexpr std::size_t kMaxDigits = 29;

    constexpr Decimal() = default;
    constexpr explicit Decimal(std::int64_t whole)
        : magnitude_(whole < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(whole)
                               : static_cast<std::uint64_t>(whole)),
          negative_(whole < 0) {}

    // Accepts an optional sign, digits and an optional point with more digits
    // ("1234.5", "-0.25", "+7", ".5"). Throws std::invalid_argument for any
    // other text and std::out_of_range when the magnitude needs more than 96
    // bits or the text has more than 28 decimal places.
    static Decimal Parse(std::string_view text);

    // Whole number nearest to the value; a half goes to the even neighbour.
    Decimal RoundedToWholeHalfEven() const;
    // Exact while the quotient needs at most 28 decimal places; past that the
    // 28th place is rounded half to even.
    Decimal DividedBy1000() const;

    bool IsZero() const { return magnitude_ == 0; }
    bool IsNegative() const { return negative_; }
    int Scale() const { return scale_; }

    // Digits of the magnitude, most significant first, written into `out`;
    // "0" for zero. The value is ±digits × 10^-Scale().
    std::string_view MagnitudeDigits(std::array<char, kMaxDigits>& out) const;
    // Exact text keeping every decimal place of the scale: "-1234.500", "0.05".
    std::string ToString() const;

    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

private:
    __extension__ using Magnitude = unsigned __int128;

    Decimal(Magnitude magnitude, int scale, bool negative);

    Magnitude magnitude_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace anvil::game
