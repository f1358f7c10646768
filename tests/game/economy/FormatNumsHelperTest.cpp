/*
 * Checks how numbers are shortened to a magnitude letter, and the exact decimal type behind one of
 * the forms. A value is rounded to a whole number with halves to even, divided by 1000 while it is
 * at least 1000 and a larger letter remains, then cut to at most two places. The double, float and
 * Decimal forms share these steps but differ in arithmetic, so the same amount can end on
 * different letters. The Decimal tests cover what the last form relies on: exact parsing,
 * comparison across scales, rounding and division.
 */
#include "game/economy/FormatNumsHelper.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/economy/Decimal.h"

namespace anvil::game {
namespace {

// Number is the type of the input as written in the table. The Decimal tests use std::string and
// parse it inside the loop, so their values never pass through binary floating point.
template <typename Number>
struct FormatCase {
    Number argument;
    std::string expected;
};

TEST(FormatNumsHelperTest, NamesAreTheMagnitudeLettersInOrder) {
    const auto& names = FormatNumsHelper::names();
    EXPECT_EQ(names, (std::array<std::string, 6>{"", "K", "M", "B", "T", "Q"}));
    // Equal addresses show that names() hands out one shared array and does not build a new one
    // per call.
    EXPECT_EQ(&names, &FormatNumsHelper::names());
}

TEST(FormatNumsHelperTest, DoubleForm) {
    // Scaling is decided before the two-place rounding: 999999 becomes 999.999, which is below
    // 1000 and stays at K, and only then rounds up to 1000K. Q is the last letter, so 5e18 stops
    // at 5000Q.
    const std::vector<FormatCase<double>> cases = {
        {0, "0"},
        {0.4, ""},
        {0.6, "1"},
        {2.5, "2"},
        {3.5, "4"},
        {999, "999"},
        {1000, "1K"},
        {1500, "1.5K"},
        {1234567, "1.23M"},
        {123456789, "123.46M"},
        {999999, "1000K"},
        {16777217, "16.78M"},
        {2000000000, "2B"},
        {1e12, "1000B"},
        {2e15, "2Q"},
        {5e18, "5000Q"},
        {-5000, "-5000"},
        // Halves of the whole-number rounding go to even, on the float.
        {0.5, ""},
        {1.5, "2"},
        {-2.5, "-2"},
        {-1.5, "-2"},
        {999.5, "1K"},
        {1e-30, ""},
        {-0.4, ""},
        // 1.005 and 1.025 sit just below the half in binary; their 15-digit
        // forms are exact halves and go away from zero.
        {1005, "1.01K"},
        {1025, "1.03K"},
        {1001, "1K"},
        {1010, "1.01K"},
        {1100, "1.1K"},
        {1050, "1.05K"},
        {999994, "999.99K"},
        {999995, "1000K"},
        // Negative values are never scaled.
        {-999999, "-999999"},
        {-2000000000, "-2000000000"},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(FormatNumsHelper::FormatNum(argument), expected) << "argument " << argument;
    }
}

TEST(FormatNumsHelperTest, IntegersGoThroughTheDoubleForm) {
    EXPECT_EQ(FormatNumsHelper::FormatNum(1500), "1.5K");
    // 2147483647 is divided three times to 2.147483647 and shown as 2.15B.
    EXPECT_EQ(FormatNumsHelper::FormatNum(std::numeric_limits<std::int32_t>::max()), "2.15B");
    EXPECT_EQ(FormatNumsHelper::FormatNum(std::int64_t{5'000'000'000'000'000'000}), "5000Q");
    // 10^12 divides differently in float (see FloatForm): this must be the double result.
    EXPECT_EQ(FormatNumsHelper::FormatNum(std::int64_t{1'000'000'000'000}), "1000B");
    EXPECT_EQ(FormatNumsHelper::FormatNum(-5000), "-5000");
}

TEST(FormatNumsHelperTest, FloatForm) {
    // For 1e12 the extra step runs 10^9, 10^6, 1000, 1 and prints 1T. In double the same start
    // stops at 999.999995904 and prints 1000B.
    const std::vector<FormatCase<float>> cases = {
        {0.0f, "0"},
        {0.4f, ""},
        {2.5f, "2"},
        {3.5f, "4"},
        {1500.0f, "1.5K"},
        {999999.0f, "1000K"},
        {1025.0f, "1.03K"},
        {-5000.0f, "-5000"},
        // 999999995904 / 1000 lands exactly on 10^9 in float, so the scaling
        // goes one step further than in double.
        {1e12f, "1T"},
        {5e18f, "5000Q"},
    };
    for (const auto& [argument, expected] : cases) {
        EXPECT_EQ(FormatNumsHelper::FormatNum(argument), expected) << "argument " << argument;
    }
}

TEST(FormatNumsHelperTest, DecimalForm) {
    // Rounding to a whole number comes first here too: 1999999.5 ties to 2000000 and gives 2M,
    // while 1234.5 goes to the even 1234 and gives 1.23K. The largest Decimal has digits left over
    // after Q, since no letter follows.
    const std::vector<FormatCase<std::string>> cases = {
        {"0", "0"},
        {"0.00", "0"},
        {"0.4", ""},
        {"0.5", ""},
        {"1.5", "2"},
        {"2.5", "2"},
        {"3.5", "4"},
        {"-2.5", "-2"},
        {"1234.5", "1.23K"},
        {"1005", "1.01K"},
        {"999999", "1000K"},
        {"1999999.5", "2M"},
        // Exact arithmetic: no single-precision loss.
        {"16777217", "16.78M"},
        {"1000000000000", "1T"},
        {"999999995904", "1000B"},
        {"5000000000000000000", "5000Q"},
        {"79228162514264337593543950335", "79228162514264.34Q"},
        {"-5000", "-5000"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FormatNumsHelper::FormatNum(Decimal::Parse(text)), expected) << "argument " << text;
    }
}

TEST(DecimalTest, ParseKeepsTheExactDigits) {
    // Zeros after the point are kept, so 007.50 keeps two places and prints 7.50, while leading
    // zeros are dropped. Digits may be missing on one side of the point.
    const std::vector<FormatCase<std::string>> cases = {
        {"1234.5", "1234.5"}, {"-0.25", "-0.25"}, {"+7", "7"},   {".5", "0.5"},
        {"5.", "5"},          {"-0", "0"},        {"007.50", "7.50"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(Decimal::Parse(text).ToString(), expected) << "text " << text;
    }
    EXPECT_FALSE(Decimal::Parse("-0").IsNegative());
    // The lowest int64 has no positive counterpart in its own type, so its magnitude cannot be had
    // by simply negating it.
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    // Equality is by value, not by stored digits and scale.
    EXPECT_EQ(Decimal(1000), Decimal::Parse("1000.000"));
}

TEST(DecimalTest, ParseRejectsOtherText) {
    for (const char* text : {"", "-", ".", "1.2.3", "1e3", " 1", "1 ", "abc", "1,5", "--1"}) {
        EXPECT_THROW(Decimal::Parse(text), std::invalid_argument) << "text '" << text << "'";
    }
    // These texts are well formed but cannot be held: the first is 2^96, one above the largest
    // magnitude, and the second has 29 places where 28 is the limit. They throw out_of_range,
    // which keeps them apart from malformed text.
    const std::string tooManyPlaces = "0." + std::string(29, '1');
    for (const std::string& text : {std::string("79228162514264337593543950336"), tooManyPlaces}) {
        EXPECT_THROW(Decimal::Parse(text), std::out_of_range) << "text '" << text << "'";
    }
}

TEST(DecimalTest, ComparesAcrossScalesAndSigns) {
    const Decimal thousand(1000);
    EXPECT_LT(Decimal::Parse("999.999"), thousand);
    EXPECT_GT(Decimal::Parse("1000.001"), thousand);
    EXPECT_EQ(Decimal::Parse("1000.000"), thousand);
    EXPECT_LT(Decimal::Parse("-1000"), Decimal::Parse("999"));
    EXPECT_LT(Decimal::Parse("-1000"), Decimal::Parse("-999.5"));
    EXPECT_LT(Decimal::Parse("0.1"), Decimal::Parse("0.10001"));
    // Scales 28 apart: the larger magnitude cannot be brought to the smaller's scale.
    const Decimal tiny = Decimal::Parse("0.0000000000000000000000000001");
    const Decimal huge = Decimal::Parse("79228162514264337593543950335");
    EXPECT_LT(tiny, huge);
    EXPECT_GT(huge, tiny);
    // Between two negatives the order of the magnitudes is reversed.
    EXPECT_GT(Decimal::Parse("-0.0000000000000000000000000001"), Decimal::Parse("-79228162514264337593543950335"));
}

TEST(DecimalTest, RoundsToWholeHalvesToEven) {
    // 1.49999 guards against rounding digit by digit, which would go through 1.5 to 2. A tie needs
    // an exact half, so 2.51 goes up to 3.
    const std::vector<FormatCase<std::string>> cases = {
        {"2.5", "2"},  {"3.5", "4"},      {"-2.5", "-2"}, {"-3.5", "-4"}, {"2.51", "3"},
        {"0.5", "0"},  {"1.49999", "1"},  {"-0.4", "0"},  {"7", "7"},
        {"79228162514264337593543950.335", "79228162514264337593543950"},
    };
    for (const auto& [text, expected] : cases) {
        const Decimal rounded = Decimal::Parse(text).RoundedToWholeHalfEven();
        EXPECT_EQ(rounded.ToString(), expected) << "text " << text;
        EXPECT_EQ(rounded.Scale(), 0) << "text " << text;
    }
    // A negative value that rounds to zero must also lose its sign.
    EXPECT_FALSE(Decimal::Parse("-0.4").RoundedToWholeHalfEven().IsNegative());
}

TEST(DecimalTest, DividesBy1000Exactly) {
    // While there is room, dividing moves the point three places and leaves the digits alone.
    EXPECT_EQ(Decimal(1234).DividedBy1000().ToString(), "1.234");
    EXPECT_EQ(Decimal(-5).DividedBy1000().DividedBy1000().ToString(), "-0.000005");
    EXPECT_EQ(Decimal::Parse("999999.999").DividedBy1000().ToString(), "999.999999");
    // Past 28 places the last place is rounded half to even.
    const std::string prefix = "0." + std::string(24, '0');
    EXPECT_EQ(Decimal::Parse(prefix + "150").DividedBy1000().ToString(), "0." + std::string(27, '0') + "2");
    EXPECT_EQ(Decimal::Parse(prefix + "250").DividedBy1000().ToString(), "0." + std::string(27, '0') + "2");
    EXPECT_EQ(Decimal::Parse(prefix + "251").DividedBy1000().ToString(), "0." + std::string(27, '0') + "3");
}

}  // namespace
}  // namespace anvil::game
