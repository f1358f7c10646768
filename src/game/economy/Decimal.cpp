/*
 * Does exact decimal arithmetic on a 128-bit integer magnitude and a count of decimal places.
 * Parse builds a value digit by digit, the rounding and dividing operations return new values
 * through one shared half-to-even helper, and MagnitudeDigits supplies the digits that ToString
 * places around the point. Comparison first brings both numbers to the same scale.
 */
#include "game/economy/Decimal.h"

#include <stdexcept>

namespace anvil::game {
namespace {

__extension__ using Uint128 = unsigned __int128;

constexpr Uint128 kMagnitudeLimit = (Uint128{1} << 96) - 1;

// Callers pass at most 28, and 10^28 is below 2^96, so the product cannot overflow.
constexpr Uint128 PowerOfTen(int exponent) {
    Uint128 result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

// magnitude / 10^places, rounded half to even.
Uint128 DivideByPowerOfTenHalfEven(Uint128 magnitude, int places) {
    // Needed for correctness, not only speed: with a divisor of 1, half would be 0 and equal to
    // the remainder, so an odd 3 would be rounded up to 4.
    if (places == 0) return magnitude;
    const Uint128 divisor = PowerOfTen(places);
    Uint128 quotient = magnitude / divisor;
    const Uint128 remainder = magnitude % divisor;
    const Uint128 half = divisor / 2;
    // With one place dropped, 25 gives quotient 2 and remainder 5, a tie that stays at the even 2,
    // while 35 goes from 3 up to 4.
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.append("'").append(text).append("'");
    return quoted;
}

}  // namespace

// Zero loses its sign here, because the comparison looks at signs first and would otherwise put -0
// below 0.
Decimal::Decimal(Magnitude magnitude, int scale, bool negative)
    : magnitude_(magnitude), scale_(static_cast<std::uint8_t>(scale)), negative_(negative && magnitude != 0) {}

Decimal Decimal::Parse(std::string_view text) {
    std::size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+')) {
        negative = text[position] == '-';
        ++position;
    }
    Magnitude magnitude = 0;
    int scale = 0;
    int digitCount = 0;
    bool afterPoint = false;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (c < '0' || c > '9') throw std::invalid_argument("not a decimal number: " + Quoted(text));
        magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
        // Checked after each digit: the magnitude was below 2^96 before the step, so ten times it
        // plus 9 still fits 128 bits and the test sees the true value.
        if (magnitude > kMagnitudeLimit) throw std::out_of_range("decimal needs more than 96 bits: " + Quoted(text));
        ++digitCount;
        // Trailing zeros count as places too, so "1.50" is kept as 150 with scale 2.
        if (afterPoint && ++scale > kMaxScale) {
            throw std::out_of_range("decimal has more than 28 decimal places: " + Quoted(text));
        }
    }
    // Catches an empty text, a lone sign and a lone point, which all pass the loop without a
    // digit.
    if (digitCount == 0) throw std::invalid_argument("not a decimal number: " + Quoted(text));
    return Decimal(magnitude, scale, negative);
}

Decimal Decimal::RoundedToWholeHalfEven() const {
    return Decimal(DivideByPowerOfTenHalfEven(magnitude_, scale_), 0, negative_);
}

Decimal Decimal::DividedBy1000() const {
    const int wantedScale = scale_ + 3;
    // Dividing only moves the point: 1234 with scale 0 becomes 1234 with scale 3, which is 1.234.
    if (wantedScale <= kMaxScale) return Decimal(magnitude_, wantedScale, negative_);
    // Only the places beyond 28 are cut: from scale 27 the wanted scale is 30, so two digits are
    // rounded off.
    return Decimal(DivideByPowerOfTenHalfEven(magnitude_, wantedScale - kMaxScale), kMaxScale, negative_);
}

std::string_view Decimal::MagnitudeDigits(std::array<char, kMaxDigits>& out) const {
    std::size_t first = out.size();
    Magnitude rest = magnitude_;
    // Filled from the back of the buffer, and run at least once so that zero gives "0". The
    // returned view points into `out`, which must outlive it.
    do {
        out[--first] = static_cast<char>('0' + static_cast<int>(rest % 10));
        rest /= 10;
    } while (rest != 0);
    return {out.data() + first, out.size() - first};
}

std::string Decimal::ToString() const {
    std::array<char, kMaxDigits> buffer;
    const std::string_view digits = MagnitudeDigits(buffer);
    const std::size_t places = scale_;
    std::string text;
    if (negative_) text += '-';
    if (digits.size() > places) {
        text.append(digits.substr(0, digits.size() - places));
    } else {
        text += '0';
    }
    if (places > 0) {
        text += '.';
        // Magnitude 5 with scale 2 has one digit for two places, so one zero is put in front and
        // the text becomes "0.05".
        if (digits.size() < places) text.append(places - digits.size(), '0');
        text.append(digits.size() > places ? digits.substr(digits.size() - places) : digits);
    }
    return text;
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
    if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;

    // Bring both magnitudes to the larger scale. A magnitude that would not fit
    // 128 bits there is certainly larger than the other, which stays below 2^96.
    Decimal::Magnitude left = a.magnitude_;
    Decimal::Magnitude right = b.magnitude_;
    std::strong_ordering magnitudeOrder = std::strong_ordering::equal;
    const int scaleGap = a.scale_ - b.scale_;
    const Decimal::Magnitude maximum = ~Decimal::Magnitude{0};
    if (scaleGap > 0 && right > maximum / PowerOfTen(scaleGap)) {
        magnitudeOrder = std::strong_ordering::less;
    } else if (scaleGap < 0 && left > maximum / PowerOfTen(-scaleGap)) {
        magnitudeOrder = std::strong_ordering::greater;
    } else {
        // At most one side is scaled: for 1.5 against 1.50 the gap is -1, so 15 becomes 150 and
        // the two compare equal.
        if (scaleGap > 0) right *= PowerOfTen(scaleGap);
        if (scaleGap < 0) left *= PowerOfTen(-scaleGap);
        magnitudeOrder = left < right ? std::strong_ordering::less
                         : left > right ? std::strong_ordering::greater
                                        : std::strong_ordering::equal;
    }
    // For two negatives the larger magnitude is the smaller number, so the order is reversed: -3
    // comes before -2.
    return a.negative_ ? 0 <=> magnitudeOrder : magnitudeOrder;
}

}  // namespace anvil::game
