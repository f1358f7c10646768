/*
 * Keeps the player's frame-rate choice in the preference store as a plain int and works out the
 * rate to pace to: a stored choice goes ahead of the game's target, and the limit for an unfocused
 * window comes last.
 */
#include "app/window/FrameRate.h"

#include "engine/store/PreferenceStore.h"

namespace anvil::app {

std::optional<FrameRateChoice> StoredFrameRate(const PreferenceStore& store) {
    if (store.KindOf(kFrameRateKey) != PreferenceStore::Kind::Int) return std::nullopt;
    switch (store.GetInt(kFrameRateKey)) {
    case 0: return FrameRateChoice::Display;
    case 30: return FrameRateChoice::Thirty;
    case 60: return FrameRateChoice::Sixty;
    default: return std::nullopt;
    }
}

void StoreFrameRate(PreferenceStore& store, FrameRateChoice choice) {
    store.SetInt(kFrameRateKey, static_cast<int>(choice));
}

int PacedFrameRate(std::optional<FrameRateChoice> stored, int gameTarget, int displayRefreshRate, bool focused) {
    int rate = stored ? static_cast<int>(*stored) : gameTarget;
    if (rate <= 0) rate = displayRefreshRate;
    // An unknown rate counts as too fast: unfocused, 0 or 60 becomes 15, while a target of 10
    // stays 10.
    if (!focused && (rate <= 0 || rate > kUnfocusedFrameRate)) rate = kUnfocusedFrameRate;
    return rate;
}

}  // namespace anvil::app
