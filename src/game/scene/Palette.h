#pragma once
// The forge's colours.
#include "engine/Math.h"

namespace anvil::game::palette {

inline constexpr Color kText{0.98f, 0.94f, 0.86f, 1};
inline constexpr Color kTextDim{0.80f, 0.72f, 0.60f, 1};
inline constexpr Color kGold{1.0f, 0.80f, 0.30f, 1};
inline constexpr Color kPointer{1.0f, 0.88f, 0.45f, 1};  // the tutorial's arrows, over the lit room too
inline constexpr Color kIncome{0.55f, 0.90f, 0.45f, 1};
inline constexpr Color kPanel{0.20f, 0.13f, 0.09f, 0.97f};
inline constexpr Color kPanelEdge{0.44f, 0.28f, 0.15f, 1};
inline constexpr Color kRow{0.34f, 0.23f, 0.15f, 1};
inline constexpr Color kRowCompleted{0.24f, 0.30f, 0.17f, 1};
inline constexpr Color kButton{0.96f, 0.64f, 0.18f, 1};
// Dark enough to read at 4.5:1 on the grey of a button that cannot be bought
// (0.5 grey) as well as on kButton.
inline constexpr Color kButtonText{0.09f, 0.045f, 0.01f, 1};
inline constexpr Color kBarBack{0.12f, 0.08f, 0.06f, 1};
inline constexpr Color kBarFill{0.96f, 0.72f, 0.22f, 1};
inline constexpr Color kBlur{0.09f, 0.07f, 0.06f, 0.78f};

}  // namespace anvil::game::palette
