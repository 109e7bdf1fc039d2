// The tween clock: the control table (each control as a transition of the playback state) and playback.
#include "platform/tween/TweenPlayback.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <ostream>

using platform::LoopType;
using platform::TweenPlayback;
using platform::TweenState;

namespace platform {
// Has to live in the namespace of TweenState, since googletest finds PrintTo by argument-dependent
// lookup. Failed comparisons then show the fields by name instead of raw bytes.
void PrintTo(const TweenState& s, std::ostream* os) {
    *os << "{delay " << s.delayElapsed << ", elapsed " << s.elapsed << ", loops " << s.loopsDone
        << (s.backwards ? ", backwards" : ", forward") << (s.playing ? ", playing" : ", paused")
        << (s.complete ? ", complete" : "") << (s.rewinding ? ", rewinding" : "") << "}";
}
} // namespace platform

namespace {

// Two loops of 2 s after a 0.5 s start delay; every value below is exact in binary.
constexpr float kDuration = 2.0f;
// Kept apart from the play position: GoTo(2.5f) means 2.5 s of looping, not 2 s after the delay.
// With two loops of 2 s the positions run from 0 to 4.
constexpr float kDelay = 0.5f;

//                        delay  elapsed loops backwards playing complete rewinding
const TweenState kFresh{0.0f, 0.0f, 0, false, false, false, false};  // at the start, delay ahead, paused
// Half of the delay has passed. While it runs, elapsed and loopsDone stay at zero even though the
// tween counts as playing.
const TweenState kWaiting{0.25f, 0.0f, 0, false, true, false, false};
// Position is loopsDone * duration + elapsed, here 1 * 2 + 1 = 3 s.
const TweenState kMid{0.5f, 1.0f, 1, false, true, false, false};  // 3 s in, playing
const TweenState kMidPaused{0.5f, 1.0f, 1, false, false, false, false};
// The end is written as two finished loops with nothing elapsed, not as one loop with 2 s elapsed.
// Expected states have to use this form, because they are compared field by field.
const TweenState kEnd{0.5f, 0.0f, 2, false, false, true, false};
const TweenState kMidBack{0.5f, 1.0f, 0, true, true, false, false};  // 1 s in, playing backwards
// Complete depends on the direction: a tween running backwards has arrived when it is at position
// 0, so the same flag goes with loopsDone 0 here and loopsDone 2 in kEnd.
const TweenState kStartBack{0.5f, 0.0f, 0, true, false, true, false};

// One row of the control table: put the playback in one state, apply one control, and compare the
// state it leaves. A control that changes nothing must return false and leave the state as it was,
// so such rows repeat the same state on both sides.
struct ControlCase {
    const char* name;
    TweenState from;
    std::function<bool(TweenPlayback&)> control;
    TweenState to;
    // The expected return value. It is also true when only the delay progress or the delay itself
    // changes, as when a waiting tween is restarted with a delay of 0.25 s.
    bool changed;
    // The endless rows pass -1. Complete has no end to go to there and reports no change, while
    // GoTo(9) still works: 9 = 4 * 2 + 1, so four loops are done and 1 s has elapsed.
    int32_t loops = 2;
    // Only the rows that hand Restart a new delay override this; for the others the control must
    // leave the configured delay alone.
    float delayAfter = kDelay;
};

// Shows the row by its name in test output; the std::function member has no readable form of its
// own.
void PrintTo(const ControlCase& c, std::ostream* os) { *os << c.name; }

class TweenControlTable : public testing::TestWithParam<ControlCase> {};

// SetState puts the playback straight into the starting state, so no row depends on another
// control working. The control has to run before the state and delay are read. For example
// GoTo(2.5f, true) from kFresh gives one loop done and 0.5 s elapsed, with the delay marked as
// spent, so play goes on at once.
TEST_P(TweenControlTable, MovesTheStateAsDocumented) {
    const ControlCase& c = GetParam();
    TweenPlayback p(kDuration, kDelay, c.loops);
    p.SetState(c.from);
    EXPECT_EQ(c.control(p), c.changed);
    EXPECT_EQ(p.GetState(), c.to);
    EXPECT_EQ(p.GetDelay(), c.delayAfter);
}

// clang-format off
const ControlCase kControls[] = {
    {"CompleteGoesToTheEndPaused", kMid, [](TweenPlayback& p) { return p.Complete(); }, kEnd, true},
    {"CompleteSkipsAPendingDelay", kWaiting, [](TweenPlayback& p) { return p.Complete(); }, kEnd, true},
    {"CompleteAtTheEndChangesNothing", kEnd, [](TweenPlayback& p) { return p.Complete(); }, kEnd, false},
    {"CompleteBackwardsEndsAtTheStart", kMidBack, [](TweenPlayback& p) { return p.Complete(); }, kStartBack, true},
    {"CompleteLeavesEndlessTweensAlone", kMid, [](TweenPlayback& p) { return p.Complete(); }, kMid, false, -1},
    {"GoToStandsPausedThere", kMid, [](TweenPlayback& p) { return p.GoTo(2.5f, false); },
     {0.5f, 0.5f, 1, false, false, false, false}, true},
    {"GoToAndPlaySkipsTheDelay", kFresh, [](TweenPlayback& p) { return p.GoTo(2.5f, true); },
     {0.5f, 0.5f, 1, false, true, false, false}, true},
    {"GoToBeyondTheEndCompletes", kMid, [](TweenPlayback& p) { return p.GoTo(10.0f, true); }, kEnd, true},
    {"GoToWhereItStandsChangesNothing", kMidPaused, [](TweenPlayback& p) { return p.GoTo(3.0f, false); },
     kMidPaused, false},
    {"GoToNegativeIsTheStart", kMid, [](TweenPlayback& p) { return p.GoTo(-1.0f, false); },
     {0.5f, 0.0f, 0, false, false, false, false}, true},
    {"GoToOnEndlessCountsLoops", kFresh, [](TweenPlayback& p) { return p.GoTo(9.0f, false); },
     {0.5f, 1.0f, 4, false, false, false, false}, true, -1},
    {"FlipTurnsAPlayingTween", kMid, [](TweenPlayback& p) { return p.Flip(); },
     {0.5f, 1.0f, 1, true, true, false, false}, true},
    {"FlipAtTheEndMakesItPlayable", kEnd, [](TweenPlayback& p) { return p.Flip(); },
     {0.5f, 0.0f, 2, true, false, false, false}, true},
    {"FlipAtTheStartCompletesBackwards", kFresh, [](TweenPlayback& p) { return p.Flip(); },
     {0.0f, 0.0f, 0, true, false, true, false}, true},
    {"PlayResumes", kMidPaused, [](TweenPlayback& p) { return p.Play(); }, kMid, true},
    {"PlayStartsWithTheDelay", kFresh, [](TweenPlayback& p) { return p.Play(); },
     {0.0f, 0.0f, 0, false, true, false, false}, true},
    {"PlayWhilePlayingChangesNothing", kMid, [](TweenPlayback& p) { return p.Play(); }, kMid, false},
    {"PlayAtTheEndChangesNothing", kEnd, [](TweenPlayback& p) { return p.Play(); }, kEnd, false},
    {"PauseStops", kMid, [](TweenPlayback& p) { return p.Pause(); }, kMidPaused, true},
    {"PauseWhilePausedChangesNothing", kMidPaused, [](TweenPlayback& p) { return p.Pause(); }, kMidPaused, false},
    {"RestartPlaysFromTheStartWithTheDelay", kEnd, [](TweenPlayback& p) { return p.Restart(true); },
     {0.0f, 0.0f, 0, false, true, false, false}, true},
    {"RestartWithoutTheDelay", kMidBack, [](TweenPlayback& p) { return p.Restart(false); },
     {0.5f, 0.0f, 0, false, true, false, false}, true},
    {"RestartWithANewDelay", kMid, [](TweenPlayback& p) { return p.Restart(true, 1.0f); },
     {0.0f, 0.0f, 0, false, true, false, false}, true, 2, 1.0f},
    {"RestartOnlyChangingTheDelayCounts", kWaiting, [](TweenPlayback& p) { return p.Restart(true, 0.25f); },
     {0.0f, 0.0f, 0, false, true, false, false}, true, 2, 0.25f},
    {"RewindStandsAtTheStartWithTheDelay", kMid, [](TweenPlayback& p) { return p.Rewind(true); }, kFresh, true},
    {"RewindWithoutTheDelay", kMid, [](TweenPlayback& p) { return p.Rewind(false); },
     {0.5f, 0.0f, 0, false, false, false, false}, true},
    {"RewindWhenRewoundChangesNothing", kFresh, [](TweenPlayback& p) { return p.Rewind(true); }, kFresh, false},
    {"PlayForwardTurnsAndPlays", kMidBack, [](TweenPlayback& p) { return p.PlayForward(); },
     {0.5f, 1.0f, 0, false, true, false, false}, true},
    {"PlayForwardAtTheEndStaysComplete", kEnd, [](TweenPlayback& p) { return p.PlayForward(); }, kEnd, false},
    {"PlayBackwardsFromTheEnd", kEnd, [](TweenPlayback& p) { return p.PlayBackwards(); },
     {0.5f, 0.0f, 2, true, true, false, false}, true},
    {"PlayBackwardsAtTheStartCompletes", kFresh, [](TweenPlayback& p) { return p.PlayBackwards(); },
     {0.0f, 0.0f, 0, true, false, true, false}, true},
    {"SmoothRewindPlaysBackToTheStart", kMidPaused, [](TweenPlayback& p) { return p.SmoothRewind(); },
     {0.5f, 1.0f, 1, true, true, false, true}, true},
    {"SmoothRewindAtTheStartRewindsAtOnce", kStartBack, [](TweenPlayback& p) { return p.SmoothRewind(); },
     kFresh, true},
    {"SmoothRewindWhenRewoundChangesNothing", kFresh, [](TweenPlayback& p) { return p.SmoothRewind(); },
     kFresh, false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Controls, TweenControlTable, testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// One row of the playback table: a state, a single time step, and the state and arrival it must
// produce. The arrival tells which end was reached in this step, so a step that stops short of
// both ends, or a paused tween, gives None.
struct AdvanceCase {
    const char* name;
    TweenState from;
    float dt;
    TweenState to;
    TweenPlayback::Arrival arrival;
    // In the endless row 100 s are 50 loops of 2 s, so loopsDone goes from 1 to 51 and elapsed
    // stays at 1 s.
    int32_t loops = 2;
};

void PrintTo(const AdvanceCase& c, std::ostream* os) { *os << c.name; }

class TweenAdvance : public testing::TestWithParam<AdvanceCase> {};

// One step may use up the delay, cross loops and stop at an end. From kWaiting, 0.75 s first
// spends the remaining 0.25 s of delay and plays the other 0.5 s. Backwards from 2.5 s, a step of
// 1 s lands at 1.5 s in the first loop. Time past an end is dropped, even for a step of 1e30 s,
// where a loop count taken straight from the time would not fit an int32_t.
TEST_P(TweenAdvance, PlaysInItsDirection) {
    const AdvanceCase& c = GetParam();
    TweenPlayback p(kDuration, kDelay, c.loops);
    p.SetState(c.from);
    EXPECT_EQ(p.Advance(c.dt), c.arrival);
    EXPECT_EQ(p.GetState(), c.to);
}

using A = TweenPlayback::Arrival;
// clang-format off
const AdvanceCase kAdvances[] = {
    {"WaitsOutTheDelayFirst", {0.0f, 0.0f, 0, false, true, false, false}, 0.25f, kWaiting, A::None},
    {"CarriesTheRestOfTheDelayIntoTheLoop", kWaiting, 0.75f, {0.5f, 0.5f, 0, false, true, false, false}, A::None},
    {"CrossesIntoTheNextLoop", {0.5f, 1.5f, 0, false, true, false, false}, 1.0f, {0.5f, 0.5f, 1, false, true, false, false}, A::None},
    {"StopsCompleteAtTheEnd", kMid, 1.5f, kEnd, A::End},
    {"ArrivesExactlyAtTheEnd", kMid, 1.0f, kEnd, A::End},
    {"APausedTweenStandsStill", kMidPaused, 1.0f, kMidPaused, A::None},
    {"ZeroOrNegativeTimeDoesNothing", kMid, -1.0f, kMid, A::None},
    {"BackwardsAcrossALoop", {0.5f, 0.5f, 1, true, true, false, false}, 1.0f, {0.5f, 1.5f, 0, true, true, false, false}, A::None},
    {"BackwardsFromTheEnd", {0.5f, 0.0f, 2, true, true, false, false}, 0.5f, {0.5f, 1.5f, 1, true, true, false, false}, A::None},
    {"BackwardsStopsCompleteAtTheStart", kMidBack, 5.0f, kStartBack, A::Start},
    {"ASmoothRewindEndsRewound", {0.5f, 1.0f, 1, true, true, false, true}, 4.0f, kFresh, A::Start},
    {"EndlessKeepsCounting", {0.5f, 1.0f, 1, false, true, false, false}, 100.0f, {0.5f, 1.0f, 51, false, true, false, false}, A::None, -1},
    {"AHugeStepEndsAFiniteTween", kWaiting, 1e30f, kEnd, A::End},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Playback, TweenAdvance, testing::ValuesIn(kAdvances),
                         [](const auto& info) { return std::string(info.param.name); });

// Position 2.5 is 0.5 s into the second loop, which is 0.25 of the way; that loop runs back, so
// the fraction is 1 - 0.25 = 0.75. After an even number of loops a yoyo tween finishes where it
// began, so 4.0 gives 0.
TEST(TweenPlayback, YoyoLoopsRunBackOnOddLoops) {
    TweenPlayback p(2.0f, 0.0f, 2, LoopType::Yoyo);
    const struct {
        float position;
        float fraction;
    } cases[] = {{0.5f, 0.25f}, {2.0f, 1.0f}, {2.5f, 0.75f}, {4.0f, 0.0f}};
    for (const auto& c : cases) {
        p.GoTo(c.position, false);
        EXPECT_EQ(p.GetFraction(), c.fraction) << c.position;
    }
    TweenPlayback restart(2.0f, 0.0f, 2, LoopType::Restart);
    restart.GoTo(2.5f, false);
    EXPECT_EQ(restart.GetFraction(), 0.25f);
    // The end state holds elapsed 0, which would read as fraction 0 if taken as the start of a
    // third loop. A finished Restart tween has to give 1, or its target would jump back to the
    // start value.
    restart.GoTo(4.0f, false);
    EXPECT_EQ(restart.GetFraction(), 1.0f);
}

// A negative duration and a NaN delay both become 0, and a loop count of 0 becomes 1, so the clock
// never counts with them.
TEST(TweenPlayback, BadTimingsBecomeSafeOnes) {
    TweenPlayback p(-3.0f, std::numeric_limits<float>::quiet_NaN(), 0);
    EXPECT_EQ(p.GetDuration(), 0.0f);
    EXPECT_EQ(p.GetDelay(), 0.0f);
    EXPECT_EQ(p.GetLoops(), 1);
    p.Play();
    // With no duration, the first positive step reaches the end. The fraction must still be 1
    // rather than the result of 0 / 0.
    EXPECT_EQ(p.Advance(0.016f), TweenPlayback::Arrival::End);
    EXPECT_EQ(p.GetFraction(), 1.0f);
    // Endless loops of zero length have no end to reach, and dividing the step by the duration
    // would give no usable loop count. The tween therefore stays at fraction 0, keeps playing and
    // reports no arrival.
    TweenPlayback endless(0.0f, 0.0f, -5);
    endless.Play();
    EXPECT_EQ(endless.Advance(1.0f), TweenPlayback::Arrival::None);
    EXPECT_EQ(endless.GetFraction(), 0.0f);
    EXPECT_TRUE(endless.GetState().playing);
}

} // namespace
