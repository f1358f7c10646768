#pragma once
// A booster or dungeon-upgrade row's number read back from the store: kept
// as a float, truncated toward zero. Anything the row cannot use (text,
// NaN, a value outside the row's range) is logged and mended instead of
// being trusted.
#include <cstdint>
#include <string>

namespace anvil {
class Log;
class PreferenceStore;
}  // namespace anvil

namespace anvil::game {

struct StoredRange {
    int32_t min = 0;
    int32_t max = 0;
};

// `fallback` when the key is missing or holds no number; otherwise the
// stored value truncated and clamped into `range`.
int32_t ReadStoredRowValue(const PreferenceStore& store, Log& log, const std::string& key, int32_t fallback, StoredRange range);

}  // namespace anvil::game
