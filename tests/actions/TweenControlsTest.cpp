// TweenControls run by a real state machine against the scene's tweens.
#include "actions/tween/TweenControls.h"

#include <gtest/gtest.h>

#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;
using game::ControlsSelect;
using game::TweenControls;

namespace {

// A scene with a state machine that rests in Idle and enters Control, which holds the action under
// test, on the CONTROL event. The members are initialized in declaration order and each builds on
// earlier ones, so they must not be reordered.
struct Rig {
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenSystem& tweens = scene.GetSystem<TweenSystem>();
    SceneObject* owner = scene.CreateObject("Panel");
    SceneObject* banner = scene.CreateObject("Banner");
    SceneObject* boss = scene.CreateObject("Boss");
    StateMachine* machine = owner->AddComponent<StateMachine>();
    TweenControls& controls = machine->AddState("Control").AddAction<TweenControls>();

    Rig() {
        engine.GetTime().SetFrameDelta(0.5f);
        machine->AddState("Idle");
        machine->startState = "Idle";
        machine->AddGlobalTransition("CONTROL", "Control");
        machine->FindState("Control")->AddTransition(StateMachine::kFinishedEvent, "Idle");
        // No tween exists yet during this frame, so it cannot shift the positions the tests check.
        // After it, time passes for the tweens only through the tests' own Update calls.
        engine.RunFrame();  // the machine starts in Idle
    }
    // Moves the target toward x = 4 over 4 seconds. Callers keep the returned pointer to inspect
    // the tween after the action has run.
    std::shared_ptr<Tween> Add(SceneObject* target, std::string id, bool autoplay, float delay = 0.0f) {
        TweenSettings s;
        s.target = target;
        s.id = std::move(id);
        s.to = {4, 0, 0};
        s.duration = 4.0f;
        s.delay = delay;
        s.autoplay = autoplay;
        return tweens.Add(std::move(s));
    }
    // Entry, the action and the finished transition back to Idle all happen inside SendEvent. No
    // frame runs in between, so checks see exactly what the action did, and a test can call this
    // repeatedly with changed parameters.
    void Enter() {
        machine->SendEvent("CONTROL");
        EXPECT_EQ(machine->GetActiveStateName(), "Idle");  // finished at once
    }
};

} // namespace

TEST(TweenControls, AllWithPlayPlaysEveryPausedTween) {
    Rig r;
    auto a = r.Add(r.banner, "banner", false);
    // The empty id shows that the default selection does not depend on ids.
    auto b = r.Add(r.boss, "", false);
    r.controls.play = true;
    r.Enter();
    EXPECT_TRUE(a->GetState().playing);
    EXPECT_TRUE(b->GetState().playing);
}

TEST(TweenControls, ByIdRestartsOnlyTheTweensWithThatIdFromTheirStartDelay) {
    Rig r;
    auto a = r.Add(r.banner, "banner", true, 1.0f);
    auto b = r.Add(r.boss, "boss", true, 1.0f);
    // Both tweens use up their 1 second delay and reach position 3 - 1 = 2, so a restart is
    // visible.
    r.tweens.Update(3.0f);
    r.controls.tagType = ControlsSelect::ById;
    r.controls.orInputID = std::string("banner");
    r.controls.restart = true;
    r.Enter();
    EXPECT_EQ(a->GetState(), (TweenState{0.0f, 0.0f, 0, false, true, false, false}));
    // The tween with the other id keeps its 2 seconds, which proves that the selection held.
    EXPECT_EQ(b->GetPlayback().GetPosition(), 2.0f);
    EXPECT_EQ(r.banner->GetTransform().GetPosition().x, 0.0f);
}

TEST(TweenControls, ByTagIdUsesTheTagTextAndBySceneNodeIdTheObject) {
    Rig r;
    auto a = r.Add(r.banner, "Enemy", true);
    // Without an id this tween is out of reach for the tag text; only the selection by object
    // below can pause it.
    auto b = r.Add(r.boss, "", true);
    r.controls.pause = true;
    r.controls.tagType = ControlsSelect::ByTagId;
    r.controls.tag = std::string("Enemy");
    r.Enter();
    EXPECT_FALSE(a->GetState().playing);
    EXPECT_TRUE(b->GetState().playing);
    // pause is still set from the first entry, so only the selection changes for the second one.
    r.controls.tagType = ControlsSelect::BySceneNodeId;
    r.controls.sceneNode = r.boss;  // the tween's target
    r.Enter();
    EXPECT_FALSE(b->GetState().playing);
}

// The expected position is the one right after entry, before any further update. The tween has
// always played for 1 second by then, so 1.0 means no jump took place.
struct GoToCase {
    const char* name;
    float goToTime;
    bool play;
    float positionAfterEntry;
    bool playingAfterEntry;
};

// googletest finds this overload by the argument's type and prints the case name in failure
// messages instead of raw bytes.
void PrintTo(const GoToCase& c, std::ostream* os) { *os << c.name; }

class TweenControlsGoTo : public testing::TestWithParam<GoToCase> {};

TEST_P(TweenControlsGoTo, JumpsOnlyForPositiveTimesAndStaysPausedUnlessPlayed) {
    const GoToCase& c = GetParam();
    Rig r;
    auto t = r.Add(r.banner, "banner", true);
    r.tweens.Update(1.0f);
    r.controls.goToTime = c.goToTime;
    r.controls.play = c.play;
    r.Enter();
    EXPECT_EQ(t->GetPlayback().GetPosition(), c.positionAfterEntry);
    EXPECT_EQ(t->GetState().playing, c.playingAfterEntry);
    r.tweens.Update(0.5f);
    // Half a second more separates playing from paused: the played jump goes from 2.5 to 3.0, the
    // paused one stays at 2.5, and the case without a jump goes from 1.0 to 1.5.
    EXPECT_EQ(t->GetPlayback().GetPosition(), c.positionAfterEntry + (c.playingAfterEntry ? 0.5f : 0.0f));
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenControlsGoTo,
                         testing::Values(GoToCase{"ZeroDoesNotJump", 0.0f, false, 1.0f, true},
                                         GoToCase{"AloneJumpsAndStandsPaused", 2.5f, false, 2.5f, false},
                                         GoToCase{"WithPlayJumpsAndPlaysOn", 2.5f, true, 2.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The tween starts paused, so it would be playing at the end if play were applied after pause.
TEST(TweenControls, PlayAndPauseTogetherEndPaused) {
    Rig r;
    auto t = r.Add(r.banner, "banner", false);
    r.controls.play = true;
    r.controls.pause = true;
    r.Enter();
    EXPECT_FALSE(t->GetState().playing);
}

TEST(TweenControls, ControlsRunInTheirFixedOrder) {
    Rig r;
    auto t = r.Add(r.banner, "banner", true);
    r.tweens.Update(1.0f);
    // complete, then flip (backwards from the end), then rewind (to the start, forward, paused),
    // then play backwards (complete at the start).
    r.controls.setComplete = true;
    r.controls.setFlip = true;
    r.controls.rewind = true;
    r.controls.backwards = true;
    r.Enter();
    EXPECT_EQ(t->GetState(), (TweenState{0.0f, 0.0f, 0, true, false, true, false}));
    // flip then play forward, then smooth rewind: playing back toward the start.
    r.tweens.GoTo(TweenSelector::All(), 2.0f);
    // Clears the four controls of the first entry, which would otherwise run again along with the
    // new ones.
    r.controls.Reset();
    r.controls.setFlip = true;
    r.controls.forward = true;
    r.controls.smoothRewind = true;
    r.Enter();
    EXPECT_EQ(t->GetState(), (TweenState{0.0f, 2.0f, 0, true, true, false, true}));
}

TEST(TweenControls, NoSceneNodeOrAnUnknownSelectionReachesNoTween) {
    Rig r;
    auto t = r.Add(r.banner, "banner", true);
    r.controls.pause = true;
    r.controls.tagType = ControlsSelect::BySceneNodeId;
    r.Enter();
    EXPECT_TRUE(t->GetState().playing);
    // A value outside the enumeration must select nothing rather than fall back to all tweens.
    r.controls.tagType = static_cast<ControlsSelect>(7);
    r.Enter();
    EXPECT_TRUE(t->GetState().playing);
    r.controls.tagType = ControlsSelect::ByTagId;  // tag none
    r.Enter();
    EXPECT_TRUE(t->GetState().playing);
}

TEST(TweenControls, ResetOnExitDropsTheBindingSoLaterEntriesDoNothing) {
    Rig r;
    Variable& pauseAll = r.machine->AddVariable("pauseAll", VariableKind::Bool);
    pauseAll.SetBool(true);
    auto t = r.Add(r.banner, "banner", true);
    // The first entry reads true through the variable. Leaving the state then resets the
    // parameter, which replaces the binding with a constant.
    r.controls.pause.Bind(&pauseAll);
    r.controls.resetOnExit = true;
    r.Enter();
    EXPECT_FALSE(t->GetState().playing);
    // The reset must not write false through the binding: the variable belongs to the machine and
    // keeps its value.
    EXPECT_TRUE(pauseAll.GetBool());
    EXPECT_TRUE(r.controls.pause.IsConstant());
    // Set playing again so that a second pause would show; the variable is still true, so only the
    // lost binding keeps the tween running.
    r.tweens.Play(TweenSelector::All());
    r.Enter();
    EXPECT_TRUE(t->GetState().playing);
}

// Reset needs no machine or scene, so a bare action is enough. The selection type and resetOnExit
// survive, while the controls return to their defaults.
TEST(TweenControls, ResetKeepsTheSelectionAndResetOnExit) {
    TweenControls c;
    c.tagType = ControlsSelect::ById;
    c.resetOnExit = true;
    c.pause = true;
    c.goToTime = 3.0f;
    c.Reset();
    EXPECT_EQ(c.tagType, ControlsSelect::ById);
    EXPECT_TRUE(c.resetOnExit.GetValue());
    EXPECT_FALSE(c.pause.GetValue());
    EXPECT_EQ(c.goToTime.GetValue(), 0.0f);
    EXPECT_TRUE(c.tag.IsNone());
    EXPECT_EQ(c.descriptionArea, TweenControls::kDescriptionNote);
}
