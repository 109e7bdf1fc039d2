/*
 * Checks the easing curves by value: first what they all share (ends, clamping, bounds), then one
 * known point on most curves and the overshoot of the two Back curves.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

#include <limits>

using platform::Ease;
using platform::EaseValue;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOneAndClampsItsInput) {
    // Walks the enum by number, so a curve numbered after OutBounce would go untested.
    for (int32_t i = 0; i <= static_cast<int32_t>(Ease::OutBounce); ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, -2.0f), 0.0f) << i;
        EXPECT_EQ(EaseValue(e, 7.0f), 1.0f) << i;
        EXPECT_EQ(EaseValue(e, std::numeric_limits<float>::quiet_NaN()), 0.0f) << i;
        for (float t = 0.05f; t < 1.0f; t += 0.05f) {
            const float v = EaseValue(e, t);
            // The bounds are wider than 0 to 1 because the Back curves leave that range on
            // purpose.
            EXPECT_TRUE(v > -0.5f && v < 1.5f) << i << " at " << t << ": " << v;
        }
    }
}

TEST(Ease, CurvesHaveTheirShape) {
    const struct {
        Ease ease;
        float t;
        float value;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.25f},    {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.5f, 0.5f},  {Ease::InOutSine, 0.5f, 0.5f},    {Ease::OutExpo, 0.1f, 0.5f},
        {Ease::InExpo, 0.9f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
    };
    // For example, OutCubic at 0.5 is 1 - 0.5^3 = 0.875, and OutExpo at 0.1 is 1 - 2^-1 = 0.5.
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.value, 1e-6f) << static_cast<int>(c.ease);
    }
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);   // pulls back first
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}
