#pragma once
// The player's frame-rate choice, kept in the store: 30 or 60 frames a
// second, or the display's own rate. While the window shows but has no
// focus, the loop drops to a low rate; the game's clock still follows real
// time, so nothing is lost by it.
#include <optional>
#include <string>

namespace anvil {
class PreferenceStore;
}

namespace anvil::app {

inline const std::string kFrameRateKey = "FrameRate";  // int: 30, 60, or 0 for the display's rate
inline constexpr int kUnfocusedFrameRate = 15;

enum class FrameRateChoice { Display = 0, Thirty = 30, Sixty = 60 };

// The stored choice; none when the key is absent or holds anything else.
std::optional<FrameRateChoice> StoredFrameRate(const PreferenceStore& store);
void StoreFrameRate(PreferenceStore& store, FrameRateChoice choice);

// The rate the loop paces to, in the form of Time::targetFrameRate (-1 or 0:
// the display's). The stored choice wins over the game's own target.
int PacedFrameRate(std::optional<FrameRateChoice> stored, int gameTarget, int displayRefreshRate, bool focused);

}  // namespace anvil::app
