/*
 * Checks cost curves, lists of keys holding time, value, in-tangent and out-tangent, from content
 * or code to whole-number prices. The first tests build curves directly and bypass content checks,
 * which lets them reach Evaluate, PriceAt and LastTime with empty curves, infinities and NaN.
 * Evaluate interpolates as a float, and PriceAt cuts that result to an int. The later tests go
 * through FromJson and FromKeys, where unusable curves must be refused with a std::runtime_error;
 * for JSON, the message must start with the caller's location text.
 */
#include "game/common/CostCurve.h"

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace anvil::game {
namespace {

using nlohmann::json;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A lone key holds its value before, at and after its time, so a chosen float reaches PriceAt
// unaltered by interpolation. The tangents of 5 are deliberately not zero: if they leaked into the
// result, the exact comparisons would fail.
CostCurve Constant(float value) { return CostCurve{{{3.0f, value, 5.0f, 5.0f}}}; }

TEST(CostCurveTest, PassesThroughItsKeys) {
    // Segment lengths and tangents differ on purpose. At a key the weights of the tangents and of
    // the neighbouring value are zero, so the stored value must come back exactly, not just
    // nearly.
    const CostCurve curve{{{0, 10, 0, 0}, {5, 100, 3, -2}, {20, 40, 1, 1}}};
    EXPECT_EQ(curve.Evaluate(0), 10);
    EXPECT_EQ(curve.Evaluate(5), 100);
    EXPECT_EQ(curve.Evaluate(20), 40);
}

TEST(CostCurveTest, HermiteSegmentUsesOutThenInTangentScaledBySegmentLength) {
    // Flat ends: smoothstep from 0 to 1.
    const CostCurve ease{{{0, 0, 0, 0}, {1, 1, 0, 0}}};
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Smoothstep is 3s^2 - 2s^3, so s = 0.25 gives 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);

    // Equal values, slope 1 leaving the left key and entering the right one,
    // over a segment of length 2: 2s(1-s)(1-2s). The unused tangents are wild.
    const CostCurve bump{{{0, 0, 99, 1}, {2, 0, 1, -99}}};
    // Time 0.5 in a segment of length 2 is s = 0.25, and 2 * 0.25 * 0.75 * 0.5 = 0.1875. Leaving
    // out the scaling by segment length would halve this.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.1875f);
    EXPECT_FLOAT_EQ(bump.Evaluate(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(bump.Evaluate(1.5f), -0.1875f);
}

TEST(CostCurveTest, StraightPairWithMatchingTangentsGivesExactWholePrices) {
    // Truncation turns any shortfall below a whole price into a lower price.
    const CostCurve line{{{0, 10, 10, 10}, {20, 210, 10, 10}}};
    // The slope (210 - 10) / 20 = 10 equals both tangents, so the cubic is a straight line and
    // level n costs 10 + 10n. PriceAt is compared exactly because a float of 29.999998 would be
    // charged as 29.
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(line.PriceAt(n), 10 * (n + 1)) << "level " << n;
    EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 35.0f);

    // With a length of 3, levels 1 and 2 sit at thirds of the segment, which binary floats cannot
    // hold exactly. Rounding error must still not push 7 or 14 below the whole number.
    const CostCurve thirds{{{0, 0, 7, 7}, {3, 21, 7, 7}}};
    for (int n = 0; n <= 3; ++n) EXPECT_EQ(thirds.PriceAt(n), 7 * n) << "level " << n;
}

TEST(CostCurveTest, HoldsEndValuesOutsideItsKeys) {
    // Tangents of 8 at both ends would show if the curve were extended along its slope: time -10
    // would then give 50 - 88 = -38 instead of the held 50.
    const CostCurve curve{{{1, 50, 8, 8}, {4, 80, 8, 8}}};
    EXPECT_EQ(curve.Evaluate(-10), 50);
    EXPECT_EQ(curve.Evaluate(0.5f), 50);
    EXPECT_EQ(curve.Evaluate(4.5f), 80);
    EXPECT_EQ(curve.Evaluate(1e9f), 80);

    const CostCurve single = Constant(7);
    for (float t : {-1.0f, 3.0f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 7) << "t " << t;

    EXPECT_EQ(CostCurve{}.Evaluate(2), 0);
}

TEST(CostCurveTest, PriceTruncatesTowardZeroAndSaturates) {
    EXPECT_EQ(Constant(12.9f).PriceAt(0), 12);
    EXPECT_EQ(Constant(-12.9f).PriceAt(0), -12);
    EXPECT_EQ(Constant(0.99f).PriceAt(5), 0);
    // Floats just below 2^31 are 128 apart, so 2147483520 is the last one that fits an int and
    // must pass through unclamped.
    EXPECT_EQ(Constant(2147483520.0f).PriceAt(0), 2147483520);  // largest float below 2^31
    // Converting a float outside the int range is undefined behaviour in C++, so the limit has to
    // be applied before the cast. At the lower end -2^31 itself still fits and equals kIntMin.
    EXPECT_EQ(Constant(2147483648.0f).PriceAt(0), kIntMax);
    EXPECT_EQ(Constant(3e9f).PriceAt(0), kIntMax);
    EXPECT_EQ(Constant(-2147483648.0f).PriceAt(0), kIntMin);
    EXPECT_EQ(Constant(-3e9f).PriceAt(0), kIntMin);
    EXPECT_EQ(Constant(std::numeric_limits<float>::infinity()).PriceAt(0), kIntMax);
    // NaN compares false with both limits, so clamping cannot catch it and it needs its own check.
    // std::domain_error is a logic_error, not the runtime_error used for bad content.
    EXPECT_THROW(Constant(std::numeric_limits<float>::quiet_NaN()).PriceAt(0), std::domain_error);
}

TEST(CostCurveTest, LastTimeIsTheLastKeyTime) {
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_EQ((CostCurve{{{0, 1, 0, 0}, {7.5f, 2, 0, 0}}}.LastTime()), 7.5f);
    EXPECT_EQ(Constant(1).LastTime(), 3.0f);
    EXPECT_EQ(CostCurve{}.LastTime(), 0.0f);
}

TEST(CostCurveTest, ReadsBothContentForms) {
    // The numbers in a key differ from one another, so swapping the in- and out-tangent while
    // reading would be noticed.
    const CostCurve keyed = CostCurve::FromJson(json::parse(R"({"keys": [[0, 10, 1, 2], [4.5, 30, 3, 4]]})"), "test");
    ASSERT_EQ(keyed.keys.size(), 2u);
    EXPECT_EQ(keyed.keys[1].time, 4.5f);
    EXPECT_EQ(keyed.keys[1].value, 30);
    EXPECT_EQ(keyed.keys[1].inTangent, 3);
    EXPECT_EQ(keyed.keys[1].outTangent, 4);
    EXPECT_EQ(keyed.keys[0].outTangent, 2);

    const CostCurve linear =
        CostCurve::FromJson(json::parse(R"({"linear": {"start": 10, "step": 10, "levels": 20}})"), "test");
    // The number of levels becomes the time of the last key: 10 + 20 * 10 = 210 is the price at
    // level 20, and level 25 below holds it.
    EXPECT_EQ(linear.LastTime(), 20);
    for (int n = 0; n <= 20; ++n) EXPECT_EQ(linear.PriceAt(n), 10 * (n + 1)) << "level " << n;
    EXPECT_EQ(linear.PriceAt(25), 210);
}

TEST(CostCurveTest, RejectsBadContentNamingWhere) {
    const std::string where = "content/craft.json: row 'Iron Sword'";
    // JSON text has no way to write NaN, so that case is built as a json value instead of being
    // parsed.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct BadCase {
        json content;
        std::string problem;
    };
    // Some cases pass the checks on single numbers and fail later. Start and step of 3e38 both fit
    // a float, but the end value 3e38 + 20 * 3e38 does not. Start 100 with step -10 reaches 0 at
    // level 10. The tangent of -1000 leaves both keys at 10 but dips between them: at level 1 of
    // 10 it adds 0.081 * 10 * -1000 = -810, giving -800, so checking prices at the keys alone
    // would miss it.
    const std::vector<BadCase> cases = {
        {json::parse(R"({"keys": []})"), "has no keys"},
        {json::parse(R"({"keys": [[0, 1, 0, 0], [0, 2, 0, 0]]})"), "keys[1] time 0 does not come after keys[0] time 0"},
        {json::parse(R"({"keys": [[0, 1, 0, 0], [5, 2, 0, 0], [3, 2, 0, 0]]})"),
         "keys[2] time 3 does not come after keys[1] time 5"},
        {json::parse(R"({"keys": [[0, 1, 0, 0], [0.5, 2, 0, 0]]})"), "ends at time 0.5"},
        {json::parse(R"({"keys": [[-3, 1, 0, 0]]})"), "ends at time -3"},
        {json::parse(R"({"keys": [[0, 1e39, 0, 0], [2, 1, 0, 0]]})"), "keys[0] value is not a finite float"},
        {json{{"keys", {{0, 1, 0, 0}, {2, 1, nan, 0}}}}, "keys[1] inTangent is not a finite float"},
        {json::parse(R"({"keys": [[0, 1, 0]]})"), "keys[0] must be [time, value, inTangent, outTangent]"},
        {json::parse(R"({"keys": [[1, 1, 0, 0], [2, "1", 0, 0]]})"), "keys[1] must be [time, value, inTangent, outTangent]"},
        {json::parse(R"({"keys": 5})"), "\"keys\" must be a list"},
        {json::parse(R"({"linear": {"start": 10, "step": 10, "levels": 0}})"), "levels must be a whole number of at least 1"},
        {json::parse(R"({"linear": {"start": 10, "step": 10, "levels": 2.5}})"), "levels must be a whole number of at least 1"},
        {json::parse(R"({"linear": {"start": 10, "step": 1e39, "levels": 20}})"), "linear step is not a finite float"},
        {json::parse(R"({"linear": {"start": 3e38, "step": 3e38, "levels": 20}})"), "end value"},
        {json::parse(R"({"linear": {"start": 10, "levels": 20}})"), "needs the numbers start, step and levels"},
        {json::parse(R"({"linear": [10, 10, 20]})"), "needs the numbers start, step and levels"},
        {json::parse(R"({})"), "either \"keys\" or \"linear\""},
        {json::parse(R"({"linear": {"start": -100, "step": 10, "levels": 20}})"),
         "price of level 0 is -100; every price must be at least 1"},
        {json::parse(R"({"linear": {"start": 100, "step": -10, "levels": 20}})"), "price of level 10 is 0"},
        {json::parse(R"({"keys": [[0, 10, -1000, -1000], [10, 10, 0, 0]]})"), "price of level 1 is -"},
        {json::parse(R"({"keys": [[0, 0.5, 0, 0], [3, 10, 0, 0]]})"), "price of level 0 is 0"},
        {json::parse(R"({"linear": {"start": 1, "step": 1, "levels": 2000000}})"), "at most 1e+06 levels"},
        {json::parse(R"({"keys": [[0, 1, 0, 0], [1, 1e300, 0, 0]]})"), "keys[1] value is not a finite float"},
        {json::parse(R"({"keys": [[1, 1, 0, 0]], "linear": {"start": 1, "step": 1, "levels": 1}})"),
         "either \"keys\" or \"linear\""},
        {json::parse(R"([[0, 1, 0, 0], [1, 2, 0, 0]])"), "either \"keys\" or \"linear\""},
    };
    for (const auto& [content, problem] : cases) {
        try {
            CostCurve::FromJson(content, where);
            // Records the failure without leaving the loop, so one wrongly accepted case does not
            // hide the others.
            ADD_FAILURE() << "accepted " << content.dump();
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::StartsWith(where + ": cost curve ")) << content.dump();
            EXPECT_THAT(error.what(), testing::HasSubstr(problem)) << content.dump();
        }
    }
}

TEST(CostCurveTest, FromKeysChecksKeysBuiltInCode) {
    // Keys made in code meet the same rules as content: at least one key, finite numbers and
    // rising times.
    EXPECT_NO_THROW(CostCurve::FromKeys({{0, 1, 0, 0}, {1, 2, 0, 0}}, "code"));
    EXPECT_THROW(CostCurve::FromKeys({}, "code"), std::runtime_error);
    EXPECT_THROW(CostCurve::FromKeys({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 2, 0, 0}}, "code"),
                 std::runtime_error);
    EXPECT_THROW(CostCurve::FromKeys({{2, 1, 0, 0}, {1, 2, 0, 0}}, "code"), std::runtime_error);
}

}  // namespace
}  // namespace anvil::game
