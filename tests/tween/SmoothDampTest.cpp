/*
 * Pins down the smoothing step as a pure function of position, target, smoothing time and frame
 * time. The tests feed results back in as the next position to check exact bits and convergence,
 * then try degenerate times and the wrapping of angles. They share one frame length and one
 * smoothing time.
 */
#include "platform/tween/SmoothDamp.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

using platform::SmoothDamp;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSmooth = 1.0f * 0.05f;  // "time" 1

} // namespace

// Five frames at 60 Hz from 0 toward 3, each step starting from rest. Values computed independently with
// single-precision rounding of every operation of the documented formula.
TEST(SmoothDamp, StepsBitExactWithAFixedFrameDelta) {
    const uint32_t expected[] = {0x3edeee20u, 0x3f4ec0a4u, 0x3f901ae7u, 0x3fb2ec34u, 0x3fd0afdcu};
    float x = 0.0f;
    for (uint32_t bits : expected) {
        x = SmoothDamp::Step(x, 3.0f, kSmooth, kFrame);
        // Compares bits, so a difference in the last place fails; each result is the next input,
        // so one would carry into later steps.
        EXPECT_EQ(std::bit_cast<uint32_t>(x), bits) << x;
    }
}

TEST(SmoothDamp, StartsFromRestSoTheStepDependsOnlyOnTheDistance) {
    // Same distance, same step, wherever the pair lies and whatever was called before.
    const float a = SmoothDamp::Step(0.0f, 3.0f, kSmooth, kFrame);
    // The result is dropped on purpose: state kept between calls would show up in the two steps
    // that follow.
    SmoothDamp::Step(100.0f, -50.0f, kSmooth, kFrame);
    const float b = SmoothDamp::Step(10.0f, 13.0f, kSmooth, kFrame) - 10.0f;
    // Near, not equal, because floats around 10 are coarser than those around 0.
    EXPECT_NEAR(a, b, 1e-5f);
    EXPECT_EQ(SmoothDamp::Step(0.0f, 3.0f, kSmooth, kFrame), a);
}

TEST(SmoothDamp, ApproachesWithoutOvershootAndKeepsTheTargetOnceThere) {
    for (float target : {3.0f, -7.5f}) {
        float x = 0.0f;
        for (int i = 0; i < 600; ++i) {
            const float next = SmoothDamp::Step(x, target, kSmooth, kFrame);
            // Allows equality, since close to the target a step can round to no movement.
            EXPECT_LE(std::fabs(target - next), std::fabs(target - x));
            // The product makes one check serve both signs: for target -7.5, a position of -7
            // gives -0.5 * -7.5 = 3.75, while -8 would give -3.75.
            EXPECT_GE((target - next) * target, 0.0f) << "overshot at frame " << i;
            x = next;
        }
        // Within a float step or two: the last few ulps may round back forever.
        EXPECT_NEAR(x, target, 4e-6f);
        EXPECT_EQ(SmoothDamp::Step(target, target, kSmooth, kFrame), target);
    }
}

struct DegenerateCase {
    const char* name;
    float smoothTime;
    float dt;
    float expected;  // from 1 toward 5
    float tolerance;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const DegenerateCase& c, std::ostream* os) { *os << c.name; }

class SmoothDampDegenerate : public testing::TestWithParam<DegenerateCase> {};

TEST_P(SmoothDampDegenerate, GivesAFiniteSafeResult) {
    const DegenerateCase& c = GetParam();
    // A tolerance of 0 demands the exact value, and a NaN result fails at any tolerance.
    EXPECT_NEAR(SmoothDamp::Step(1.0f, 5.0f, c.smoothTime, c.dt), c.expected, c.tolerance);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(Cases, SmoothDampDegenerate,
                         testing::Values(DegenerateCase{"ZeroDeltaStays", kSmooth, 0.0f, 1.0f, 0.0f},
                                         DegenerateCase{"NegativeDeltaStays", kSmooth, -1.0f, 1.0f, 0.0f},
                                         DegenerateCase{"NaNDeltaStays", kSmooth, kNaN, 1.0f, 0.0f},
                                         DegenerateCase{"ZeroTimeAlmostJumps", 0.0f, kFrame, 5.0f, 1e-3f},
                                         DegenerateCase{"NegativeTimeAlmostJumps", -2.0f, kFrame, 5.0f, 1e-3f},
                                         DegenerateCase{"NaNTimeAlmostJumps", kNaN, kFrame, 5.0f, 1e-3f},
                                         DegenerateCase{"InfiniteDeltaArrives", kSmooth, kInf, 5.0f, 0.0f},
                                         DegenerateCase{"InfiniteTimeStays", kInf, kFrame, 1.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SmoothDamp, AnglesTakeTheShorterWay) {
    // 350 is more than half a turn, so a full turn comes off: 350 - 360 = -10.
    EXPECT_EQ(SmoothDamp::DeltaAngle(0.0f, 350.0f), -10.0f);
    EXPECT_EQ(SmoothDamp::DeltaAngle(350.0f, 10.0f), 20.0f);
    // Half a turn is a tie and stays positive.
    EXPECT_EQ(SmoothDamp::DeltaAngle(0.0f, 180.0f), 180.0f);
    // -630 - 90 = -720, two whole turns, hence no difference.
    EXPECT_EQ(SmoothDamp::DeltaAngle(90.0f, -630.0f), 0.0f);
    // 0 toward 350 moves exactly like 0 toward -10.
    const float step = SmoothDamp::StepAngle(0.0f, 350.0f, kSmooth, kFrame);
    // The stepped angle is not wrapped back into 0 to 360.
    EXPECT_LT(step, 0.0f);
    EXPECT_EQ(step, SmoothDamp::Step(0.0f, -10.0f, kSmooth, kFrame));
}
