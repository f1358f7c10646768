/*
 * Turns a stored value of whatever kind into a row's int: kind check, NaN check, conversion, then
 * clamp, logging whenever the stored value is replaced.
 */
#include "game/panels/StoredRowValue.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/store/PreferenceStore.h"
#include "game/common/Saturating.h"

namespace anvil::game {

int32_t ReadStoredRowValue(const PreferenceStore& store, Log& log, const std::string& key, int32_t fallback, StoredRange range) {
    auto kind = store.KindOf(key);
    if (!kind) return fallback;
    // A double holds each float and int32_t exactly, so both kinds share the steps below.
    double stored = 0;
    if (*kind == PreferenceStore::Kind::Float) stored = store.GetFloat(key);
    else if (*kind == PreferenceStore::Kind::Int) stored = store.GetInt(key);
    else {
        log.Write(key + " holds text, not a number; reading it as " + std::to_string(fallback));
        return fallback;
    }
    if (std::isnan(stored)) {
        log.Write(key + " holds NaN; reading it as " + std::to_string(fallback));
        return fallback;
    }
    int32_t value = SaturatingFromFloat<int32_t>(stored);
    // std::clamp needs min <= max; the default range turns every number into 0. The fallback
    // returns above skip this clamp.
    int32_t nearest = std::clamp(value, range.min, range.max);
    if (nearest != value)
        log.Write(key + " holds " + std::to_string(value) + ", outside " + std::to_string(range.min) + " to " +
                  std::to_string(range.max) + "; reading it as " + std::to_string(nearest));
    return nearest;
}

}  // namespace anvil::game
