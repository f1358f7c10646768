#pragma once
// Editor-authored price curve: purchase count -> price. Between neighbouring
// keys it is a cubic Hermite segment built from the left key's outTangent and
// the right key's inTangent (slopes in value per unit of time); before the
// first key and after the last it holds their values; one key is a constant.
//
// Content form (FromJson), one of:
//   {"keys": [[time, value, inTangent, outTangent], ...]}   times increasing
//   {"linear": {"start": 10, "step": 10, "levels": 20}}
// The linear form is the straight line start + step * n from n = 0 to
// n = levels, so its price of level n is start + step * n and L is levels.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace anvil::game {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class CostCurve {
public:
    // Increasing in time. Evaluate assumes it; FromKeys and FromJson check it.
    std::vector<CurveKey> keys;

    // The curve's value at t; 0 for a curve with no keys, NaN for a NaN t.
    float Evaluate(float t) const;
    // Time of the last key, written L: the number of purchases that completes
    // a row. 0 for a curve with no keys.
    float LastTime() const;
    // Price of purchase n: Evaluate(float(n)) truncated toward zero, saturating
    // at the int32 limits. Throws std::domain_error when the value is NaN.
    int PriceAt(int n) const;

    // Both throw std::runtime_error starting with `where` (a content file and
    // row, say) when the curve has no keys, times that do not increase, a last
    // key time below 1 or above 1,000,000, a number that is not finite as a
    // float, a price below 1 at any level from 0 to L, or (FromJson) text in
    // neither form above.
    static CostCurve FromKeys(std::vector<CurveKey> keys, const std::string& where);
    static CostCurve FromJson(const nlohmann::json& json, const std::string& where);
};

}  // namespace anvil::game
