/*
 * Checks the easing curves by sampling Evaluate and comparing the results with exact ends, known
 * points and the expected overshoot. Names are checked through EaseFromName and EaseName, which
 * must undo each other. The tests share one table of curves and otherwise have no state, so they
 * can run in any order.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace anvil {
namespace {

// Kept by hand: a curve not listed here is skipped by the test of the ends and by the name round
// trip.
constexpr std::array kAllEases{Ease::Linear,   Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                               Ease::OutCubic, Ease::InOutCubic, Ease::InBack,  Ease::OutBack,   Ease::InOutBack,
                               Ease::OutBounce, Ease::InSine,  Ease::OutSine,   Ease::InOutSine};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // Compared exactly, since a tween that ends at nearly 1 would leave its target slightly
        // off.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
        // Progress outside [0, 1] is clamped.
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 3.0f), 1.0f);
    }
}

TEST(Ease, MidpointsFollowTheStandardCurves) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. InBack at 0.5 is 0.25 * (2.70158 * 0.5 -
    // 1.70158) = -0.0876975, and OutBack mirrors it as 1 + 0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},          {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},          {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.5f, 0.5f},         {Ease::InOutBack, 0.25f, -0.0996818f},
        {Ease::OutBounce, 0.5f, 0.765625f},    {Ease::InSine, 0.5f, 0.2928932f},
        {Ease::OutSine, 0.5f, 0.7071068f},     {Ease::InOutSine, 0.25f, 0.1464466f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(Ease, InOutCurvesMeetAtTheMiddle) {
    for (Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack, Ease::InOutSine}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // The samples lie 0.00002 apart. InOutCubic has slope 3 there and changes by about
        // 0.00006, so the tolerance admits the slope but not a jump between the halves.
        EXPECT_NEAR(Evaluate(ease, 0.49999f), Evaluate(ease, 0.50001f), 1e-3f);
    }
}

TEST(Ease, BackCurvesOvershootTheirEnds) {
    float highest = 0;
    float lowest = 0;
    // Steps of 0.01 are fine enough: InBack is lowest near 0.42 and OutBack highest near 0.58,
    // both close to a sampled point.
    for (int i = 0; i <= 100; ++i) {
        float t = static_cast<float>(i) / 100.0f;
        highest = std::max(highest, Evaluate(Ease::OutBack, t));
        lowest = std::min(lowest, Evaluate(Ease::InBack, t));
    }
    // The standard overshoot of 1.70158 peaks at about 10 %.
    EXPECT_NEAR(highest, 1.0998f, 1e-3f);
    EXPECT_NEAR(lowest, -0.0998f, 1e-3f);
}

TEST(Ease, NamesAreReadInAnyCaseAndSeparator) {
    struct Case {
        const char* name;
        std::optional<Ease> expected;
    };
    // Case and the separators are ignored, but other characters are not, so "out-quad!" fails.
    // "in-out" fails because it names no curve.
    const Case cases[] = {
        {"linear", Ease::Linear},         {"out-quad", Ease::OutQuad},     {"OutBack", Ease::OutBack},
        {"in_out_back", Ease::InOutBack}, {"IN-OUT-SINE", Ease::InOutSine}, {"in back", Ease::InBack},
        {"outbounce", Ease::OutBounce},   {"", std::nullopt},             {"out-wobble", std::nullopt},
        {"out-quad!", std::nullopt},      {"in-out", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EaseFromName(c.name), c.expected);
    }
    for (Ease ease : kAllEases) EXPECT_EQ(EaseFromName(EaseName(ease)), ease);
}

}  // namespace
}  // namespace anvil
