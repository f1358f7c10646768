#pragma once
// Where the game's window goes: the first time, the largest 9:16 window that
// fits the display's usable area (without task bars and panels), centred;
// after that, where the player left it, as the store remembers it.
#include <optional>

namespace anvil {
class PreferenceStore;
}

namespace anvil::app {

struct Area {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Area&, const Area&) = default;
};

struct Placement {
    Area area;  // window points, outside the frame the desktop adds
    bool fullscreen = false;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// The largest 9:16 window inside `usable`, no wider than `most` (0: no bound),
// centred in it.
Area FitPortrait(const Area& usable, int mostWidth = 0);

// A remembered place, kept only while it still fits within `usable`
// (the display may have changed); its size shrinks to fit and it moves back
// inside when it hangs over an edge.
Area KeepInside(const Area& remembered, const Area& usable);

// The first window's width at most, on displays with room to spare.
inline constexpr int kFirstWidth = 540;

// What the window starts as: a size asked for on the command line (both
// above 0) centred; else the remembered placement; else FitPortrait. Always
// inside `usable`.
Placement ChoosePlacement(const Area& usable, const std::optional<Placement>& remembered, int askedWidth,
                          int askedHeight);

// The placement the store holds; none before the first quit.
std::optional<Placement> LoadPlacement(const PreferenceStore& store);
void SavePlacement(PreferenceStore& store, const Placement& placement);

}  // namespace anvil::app
