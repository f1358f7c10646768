/*
 * Builds price curves from JSON and evaluates them. Both accepted forms, a key list and a linear
 * shorthand, become keys and pass through FromKeys, which checks the keys and then every level's
 * price. Evaluate depends on those checks for increasing times, and PriceAt turns its result into
 * a whole price. Bad data throws a runtime_error that begins with the caller's description of
 * where it came from.
 */
#include "game/common/CostCurve.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace anvil::game {
namespace {

const char* const kKeyShape = "[time, value, inTangent, outTangent]";
// Every price of a row is checked at load, so the number of levels is bounded.
constexpr float kMaxLevels = 1'000'000;

// Short text for error messages; %g keeps six significant digits, so the figure shown may be
// rounded.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string KeyName(std::size_t index) { return "keys[" + std::to_string(index) + "]"; }

[[noreturn]] void Fail(const std::string& where, const std::string& problem) {
    throw std::runtime_error(where + ": cost curve " + problem);
}

float FiniteFloat(const nlohmann::json& number, const std::string& where, const std::string& what) {
    const double value = number.get<double>();
    // The range is tested as a double, before narrowing: 1e39 is a fine double but too large for a
    // float.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        Fail(where, what + " is not a finite float (" + number.dump() + ")");
    return static_cast<float>(value);
}

std::vector<CurveKey> KeysFromList(const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) Fail(where, "\"keys\" must be a list of " + std::string(kKeyShape));
    std::vector<CurveKey> keys;
    keys.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        // The size is checked before the elements, so the four indexed reads below cannot run past
        // the entry.
        const bool fourNumbers = entry.is_array() && entry.size() == 4 &&
                                 std::all_of(entry.begin(), entry.end(), [](const auto& n) { return n.is_number(); });
        if (!fourNumbers) Fail(where, KeyName(i) + " must be " + kKeyShape + ", not " + entry.dump());
        keys.push_back({FiniteFloat(entry[0], where, KeyName(i) + " time"),
                        FiniteFloat(entry[1], where, KeyName(i) + " value"),
                        FiniteFloat(entry[2], where, KeyName(i) + " inTangent"),
                        FiniteFloat(entry[3], where, KeyName(i) + " outTangent")});
    }
    return keys;
}

std::vector<CurveKey> KeysFromLinear(const nlohmann::json& linear, const std::string& where) {
    const char* const fields[] = {"start", "step", "levels"};
    // Each field is looked up after contains has confirmed it, as indexing a const JSON object by
    // a missing key is not allowed.
    const bool complete = linear.is_object() && std::all_of(std::begin(fields), std::end(fields), [&](const char* f) {
                              return linear.contains(f) && linear[f].is_number();
                          });
    if (!complete) Fail(where, "\"linear\" needs the numbers start, step and levels, not " + linear.dump());
    const float start = FiniteFloat(linear["start"], where, "linear start");
    const float step = FiniteFloat(linear["step"], where, "linear step");
    const float levels = FiniteFloat(linear["levels"], where, "linear levels");
    // The level count becomes the last key's time, so fractions such as 2.5 are refused here.
    if (levels < 1 || levels != std::trunc(levels)) {
        Fail(where, "linear levels must be a whole number of at least 1, not " + Number(levels));
    }
    // Start 10, step 5 and 4 levels end at 10 + 5 * 4 = 30, giving keys at times 0 and 4.
    const double end = static_cast<double>(start) + static_cast<double>(step) * levels;
    const float endValue = static_cast<float>(end);
    if (!std::isfinite(endValue)) Fail(where, "linear end value " + Number(end) + " is not a finite float");
    // Both tangents equal the slope, which makes Evaluate's two correction terms vanish and leaves
    // a straight line.
    return {{0.0f, start, step, step}, {levels, endValue, step, step}};
}

}  // namespace

float CostCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    // NaN fails both range tests below and would send the search to the end iterator, so it is
    // handed back here.
    if (std::isnan(t)) return t;
    // Outside the keys the curve is flat. These two returns also ensure that the search below
    // finds a key with another before it.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;

    // Finds the first key later than t, so a t exactly on a key starts the segment to its right:
    // k0.time <= t < k1.time.
    const auto right = std::upper_bound(keys.begin(), keys.end(), t,
                                        [](float time, const CurveKey& key) { return time < key.time; });
    const CurveKey& k0 = *(right - 1);
    const CurveKey& k1 = *right;

    // Hermite written as the chord plus the tangents' departures from it, so a
    // straight segment whose tangents match its slope is evaluated exactly for
    // whole-number keys: v0 + (t - t0) * dv / dt.
    const double dt = static_cast<double>(k1.time) - k0.time;
    const double dv = static_cast<double>(k1.value) - k0.value;
    const double offset = static_cast<double>(t) - k0.time;
    const double s = offset / dt;
    // Both weights are 0 at s = 0 and s = 1, so tangents bend the curve between keys but never
    // move it off them.
    const double h10 = s * (1 - s) * (1 - s);
    const double h11 = s * s * (s - 1);
    // With keys (0, 10) and (4, 30), t = 2 gives 10 + 2 * 20 / 4 = 20.
    const double chord = k0.value + offset * dv / dt;
    return static_cast<float>(chord + h10 * (dt * k0.outTangent - dv) + h11 * (dt * k1.inTangent - dv));
}

float CostCurve::LastTime() const { return keys.empty() ? 0.0f : keys.back().time; }

// Evaluates at level n and drops the fraction toward zero, so 19.9 costs 19. Values beyond int are
// held at its limits, because casting them would be undefined.
int CostCurve::PriceAt(int n) const {
    const float value = Evaluate(static_cast<float>(n));
    if (std::isnan(value)) throw std::domain_error("cost curve value at " + std::to_string(n) + " is not a number");
    // The largest int has no exact float and would round up to this value, so the comparison uses
    // 2^31 itself, which a float holds exactly.
    constexpr float kTwoTo31 = 2147483648.0f;
    if (value >= kTwoTo31) return std::numeric_limits<int>::max();
    if (value <= -kTwoTo31) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Takes ownership of the keys and returns a curve only if every check passes. The order matters:
// finite numbers and increasing times come first, since the price loop at the end evaluates the
// curve.
CostCurve CostCurve::FromKeys(std::vector<CurveKey> keys, const std::string& where) {
    if (keys.empty()) Fail(where, "has no keys");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const CurveKey& key = keys[i];
        for (const float number : {key.time, key.value, key.inTangent, key.outTangent}) {
            if (!std::isfinite(number)) Fail(where, KeyName(i) + " has a number that is not finite");
        }
        // Equal times are refused too, as they would make the segment length in Evaluate zero.
        if (i > 0 && !(key.time > keys[i - 1].time)) {
            Fail(where, KeyName(i) + " time " + Number(key.time) + " does not come after " + KeyName(i - 1) +
                            " time " + Number(keys[i - 1].time) + "; key times must increase");
        }
    }
    if (keys.back().time < 1.0f) {
        Fail(where, "ends at time " + Number(keys.back().time) +
                        "; the last key time is the number of levels and must be at least 1");
    }
    // Bounds the price loop below, and keeps level numbers within what a float represents exactly.
    if (keys.back().time > kMaxLevels) {
        Fail(where, "ends at time " + Number(keys.back().time) + "; a row has at most " + Number(kMaxLevels) +
                        " levels");
    }
    CostCurve curve{std::move(keys)};
    // A price below 1 would pay the buyer or give levels away; a curve's
    // tangents can dip below its keys, so every level is looked at.
    const int last = static_cast<int>(curve.LastTime());
    for (int n = 0; n <= last; ++n) {
        // Uses the same rounding as a later lookup, so a value of 0.9 counts as 0 and is refused.
        const int price = curve.PriceAt(n);
        if (price < 1)
            Fail(where, "price of level " + std::to_string(n) + " is " + std::to_string(price) +
                            "; every price must be at least 1");
    }
    return curve;
}

CostCurve CostCurve::FromJson(const nlohmann::json& json, const std::string& where) {
    const bool hasKeys = json.is_object() && json.contains("keys");
    const bool hasLinear = json.is_object() && json.contains("linear");
    // Equal flags mean both forms or neither; a value that is not an object has neither and fails
    // here as well.
    if (hasKeys == hasLinear) {
        Fail(where, "must be an object with either \"keys\" or \"linear\", not " + json.dump());
    }
    return FromKeys(hasKeys ? KeysFromList(json["keys"], where) : KeysFromLinear(json["linear"], where), where);
}

}  // namespace anvil::game
