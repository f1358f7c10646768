#include "game/economy/FormatNumsHelper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "game/settings/SettingsManager.h"

namespace anvil::game {
namespace {

// Whole number nearest to x, a half going to the even neighbour, whatever the
// floating-point rounding mode is.
float RoundHalfEven(float x) {
    constexpr float kFirstWithoutFraction = 8388608.0f;  // 2^23
    if (!std::isfinite(x) || std::fabs(x) >= kFirstWithoutFraction) return x;
    const float lower = std::floor(x);
    const float fraction = x - lower;  // exact below 2^23
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// A decimal number as ±0.d0 d1 d2 ... × 10^pointPosition.
struct DecimalDigits {
    bool negative = false;
    std::string_view digits;
    int pointPosition = 0;
};

// The "#.##" pattern followed by `suffix`: no digit grouping, at most two
// decimals with a half at the third rounded away from zero, trailing zeros
// and a bare point dropped, no digit forced before the point, so a value that
// rounds to zero gives only the suffix.
std::string FormatTwoDecimals(DecimalDigits number, std::string_view suffix) {
    std::string_view digits = number.digits;
    int point = number.pointPosition;
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
        --point;
    }

    // Digits that survive the rounding behind a spare leading '0' that takes
    // a carry out of the first digit. Inputs have at most Decimal::kMaxDigits.
    std::array<char, Decimal::kMaxDigits + 1> kept{};
    std::size_t keptCount = 0;
    const int keepCount = point + 2;
    if (!digits.empty() && keepCount >= 0) {
        const std::size_t available = std::min(digits.size(), static_cast<std::size_t>(keepCount));
        const bool roundUp = available < digits.size() && digits[available] >= '5';
        kept[0] = '0';  // room for the carry
        for (std::size_t i = 0; i < available; ++i) kept[i + 1] = digits[i];
        keptCount = available + 1;
        if (roundUp) {
            std::size_t i = keptCount;
            while (kept[i - 1] == '9') kept[--i] = '0';  // stops at the spare '0' at the latest
            ++kept[i - 1];
        }
        ++point;  // the spare leading place
    }
    std::string_view rounded(kept.data(), keptCount);
    while (!rounded.empty() && rounded.front() == '0') {
        rounded.remove_prefix(1);
        --point;
    }
    while (!rounded.empty() && rounded.back() == '0') rounded.remove_suffix(1);
    if (rounded.empty()) return std::string(suffix);

    const std::size_t wholeDigits = point > 0 ? static_cast<std::size_t>(point) : 0;
    const int fractionDigits = static_cast<int>(rounded.size()) - point;
    std::string text;
    text.reserve((number.negative ? 1 : 0) + wholeDigits + (fractionDigits > 0 ? 1 + fractionDigits : 0) +
                 suffix.size());
    if (number.negative) text += '-';
    auto digitAt = [&](int index) {
        return index >= 0 && index < static_cast<int>(rounded.size()) ? rounded[static_cast<std::size_t>(index)]
                                                                        : '0';
    };
    for (int i = 0; i < point; ++i) text += digitAt(i);
    if (fractionDigits > 0) {
        text += '.';
        for (int place = 0; place < fractionDigits; ++place) text += digitAt(point + place);
    }
    text.append(suffix);
    return text;
}

// "#.##" of a binary floating value through its decimal form with the given
// number of significant digits.
std::string FormatTwoDecimals(double value, int significantDigits, std::string_view suffix) {
    if (std::isnan(value)) return std::string("NaN").append(suffix);
    if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity").append(suffix);

    // "-d.ddddde+XXX" at most: sign, digits, point, exponent.
    std::array<char, 64> scientific;
    const auto written = std::to_chars(scientific.data(), scientific.data() + scientific.size(), value,
                                       std::chars_format::scientific, significantDigits - 1);
    const std::string_view text(scientific.data(), static_cast<std::size_t>(written.ptr - scientific.data()));

    std::array<char, 32> digits;
    std::size_t digitCount = 0;
    std::size_t position = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) ++position;
    for (; position < text.size() && text[position] != 'e'; ++position) {
        if (text[position] != '.') digits[digitCount++] = text[position];
    }
    int exponent = 0;
    if (position < text.size()) {
        std::size_t exponentStart = position + 1;
        if (text[exponentStart] == '+') ++exponentStart;
        std::from_chars(text.data() + exponentStart, text.data() + text.size(), exponent);
    }
    return FormatTwoDecimals(DecimalDigits{negative, {digits.data(), digitCount}, exponent + 1}, suffix);
}

constexpr int kDoubleSignificantDigits = 15;
constexpr int kFloatSignificantDigits = 7;

}  // namespace

const std::array<std::string, 6>& FormatNumsHelper::names() {
    static const std::array<std::string, 6> table{"", "K", "M", "B", "T", "Q"};
    return table;
}

std::string FormatNumsHelper::FormatScientific(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", value);
    std::string_view all(text);
    const std::size_t e = all.find('e');
    std::string mantissa(all.substr(0, e));
    while (mantissa.find('.') != std::string::npos && (mantissa.back() == '0' || mantissa.back() == '.')) mantissa.pop_back();
    int exponent = 0;
    std::from_chars(text + e + (text[e + 1] == '+' ? 2 : 1), text + all.size(), exponent);
    return mantissa + "e" + std::to_string(exponent);
}

std::string FormatNumsHelper::FormatNum(double num) {
    if (num == 0) return "0";
    double value = RoundHalfEven(static_cast<float>(num));
    if (SettingsManager* settings = SettingsManager::settingsManager;
        settings && settings->scientificNotation && value >= 1000)
        return FormatScientific(value);
    std::size_t letter = 0;
    while (letter + 1 < names().size() && value >= 1000) {
        value /= 1000;
        ++letter;
    }
    return FormatTwoDecimals(value, kDoubleSignificantDigits, names()[letter]);
}

std::string FormatNumsHelper::FormatNum(float num) {
    if (num == 0) return "0";
    float value = RoundHalfEven(num);
    std::size_t letter = 0;
    while (letter + 1 < names().size() && value >= 1000.0f) {
        value /= 1000.0f;
        ++letter;
    }
    return FormatTwoDecimals(static_cast<double>(value), kFloatSignificantDigits, names()[letter]);
}

std::string FormatNumsHelper::FormatNum(const Decimal& num) {
    if (num.IsZero()) return "0";
    static constexpr Decimal kThousand{1000};
    Decimal value = num.RoundedToWholeHalfEven();
    std::size_t letter = 0;
    while (letter + 1 < names().size() && value >= kThousand) {
        value = value.DividedBy1000();
        ++letter;
    }
    std::array<char, Decimal::kMaxDigits> buffer;
    const std::string_view digits = value.MagnitudeDigits(buffer);
    const int point = static_cast<int>(digits.size()) - value.Scale();
    return FormatTwoDecimals(DecimalDigits{value.IsNegative(), digits, point}, names()[letter]);
}

}  // namespace anvil::game
