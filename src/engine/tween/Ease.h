#pragma once
// Ease curves: maps a tween's linear progress t in [0, 1] to the eased progress.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back curves
// overshoot past those ends in between.
#include <cmath>
#include <numbers>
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

// t is clamped to [0, 1] first. Inline: every running tween calls it on every update.
inline float Evaluate(Ease ease, float t01);

// Accepts the written names in any case, with or without separators:
// "linear", "out-quad", "OutQuad", "in_out_back", "in out sine".
std::optional<Ease> EaseFromName(std::string_view name);

// The canonical written name, e.g. "in-out-back".
std::string_view EaseName(Ease ease);

namespace ease_detail {

constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;

inline float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

inline float Curve(Ease ease, float t) {
    constexpr float s = kBackOvershoot;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InBack: return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s2 = s * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return 0.5f * (1.0f - std::cos(t * std::numbers::pi_v<float>));
    }
    return t;
}

}  // namespace ease_detail

inline float Evaluate(Ease ease, float t01) {
    if (!(t01 > 0.0f)) return 0.0f;  // also catches NaN
    if (t01 >= 1.0f) return 1.0f;
    return ease_detail::Curve(ease, t01);
}

}  // namespace anvil
