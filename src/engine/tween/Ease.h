#pragma once
// Ease curves: maps a tween's linear progress t in [0, 1] to the eased progress.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back curves
// overshoot past those ends in between.
#include <optional>
#include <string_view>

namespace anvil {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
};

// The ease a tween gets when none is named.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// How far the Back curves swing past their ends (about 10 %).
inline constexpr float kBackOvershoot = 1.70158f;

// t is clamped to [0, 1] first.
float Evaluate(Ease ease, float t01);

// Accepts the written names in any case, with or without separators:
// "linear", "out-quad", "OutQuad", "in_out_back", "in out sine".
std::optional<Ease> EaseFromName(std::string_view name);

// The canonical written name, e.g. "in-out-back".
std::string_view EaseName(Ease ease);

}  // namespace anvil
