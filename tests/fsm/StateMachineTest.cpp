/*
 * Runs state machines inside a real engine and checks the order in which actions are entered,
 * updated and left. Probe actions append their hook calls to one shared trace, and a rig steps the
 * engine a frame at a time and hands back what that frame recorded. States and transitions are set
 * up before the first frame, because that frame enters the start state. The later tests cover the
 * limit on chained transitions, bound parameters, look-ups of machines and variables, and logging.
 */
#include "platform/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fsm/GlobalVariables.h"
#include "platform/runtime/Engine.h"

using namespace platform;

namespace {

/// Records every hook call as "name:hook"; fires or finishes on request.
class Probe : public Action {
public:
    // The trace is borrowed and shared by the probes of a rig, which is what makes the order of
    // calls between different actions visible.
    Probe(std::vector<std::string>* trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}
    std::string fireOnEnter;
    std::string fireOnUpdate;
    bool finishOnEnter = false;
    // Counted down before the test against zero, so 2 finishes in the second update, while -1
    // moves on to -2, -3 and so on and does not finish the action.
    int finishAfterUpdates = -1;
    bool late = false;
    bool fixed = false;

    // Reads the flags when the machine prepares the action, so a test has to set late and fixed
    // before it runs the first frame.
    void OnPrepare() override {
        if (late) RequestLateUpdate();
        if (fixed) RequestFixedUpdate();
    }
    void OnEnter() override {
        // Recorded before finishing or firing, so that the enter entry stands ahead of whatever
        // the request sets off.
        Add("enter");
        if (finishOnEnter) Finish();
        if (!fireOnEnter.empty()) Fire(fireOnEnter);
    }
    void OnUpdate() override {
        Add("update");
        if (--finishAfterUpdates == 0) Finish();
        if (!fireOnUpdate.empty()) Fire(fireOnUpdate);
    }
    void OnLateUpdate() override { Add("late"); }
    void OnFixedUpdate() override { Add("fixed"); }
    void OnExit() override { Add("exit"); }

private:
    void Add(const char* hook) { trace_->push_back(tag_ + ":" + hook); }
    std::vector<std::string>* trace_;
    std::string tag_;
};

struct Rig {
    Engine engine;
    std::vector<std::string> trace;
    SceneObject* owner = nullptr;
    StateMachine* machine = nullptr;
    Rig() {
        // With a longer or shorter frame the number of fixed entries per frame would vary and the
        // exact traces below would not hold.
        engine.GetTime().SetFrameDelta(0.02f);  // exactly one fixed step per frame
        owner = engine.GetScene().CreateObject("Owner");
        machine = owner->AddComponent<StateMachine>();
        machine->name = "Main";
    }
    // Adding to a state name that was used before puts the probe behind the earlier ones in that
    // same state. The reference that comes back lets the test set the probe's switches afterwards.
    Probe& Add(const std::string& state, const std::string& tag) {
        return machine->AddState(state).AddAction<Probe>(&trace, tag);
    }
    std::vector<std::string> Frame() {
        // Cleared at the start, not at the end, so the entries of the last frame stay in the trace
        // until the next call.
        trace.clear();
        engine.RunFrame();
        return trace;
    }
};

using Trace = std::vector<std::string>;

} // namespace

TEST(StateMachine, EventFiredAtEntryLeavesAtOnceAndSkipsLaterActions) {
    Rig r;
    r.Add("A", "a1");
    r.Add("A", "a2").fireOnEnter = "GO";
    r.Add("A", "a3");
    r.Add("B", "b1");
    r.machine->FindState("A")->AddTransition("GO", "B");
    // GO is fired while a2 is being entered, so a3 is not entered and gets no exit either. The
    // actions already entered leave in the order they came in.
    EXPECT_EQ(r.Frame(), (Trace{"a1:enter", "a2:enter", "a1:exit", "a2:exit", "b1:enter"}));
    EXPECT_EQ(r.machine->GetActiveStateName(), "B");
    // The state entered in a frame gets its first per-frame call in the next frame.
    EXPECT_EQ(r.Frame(), (Trace{"b1:update"}));
}

TEST(StateMachine, FinishedFiresOnceEveryActionFinishedAndExitRunsForFinishedActions) {
    Rig r;
    r.Add("A", "a1").finishOnEnter = true;
    // The count goes from 2 to 1 in the second frame and to 0 in the third. Only then have both
    // actions finished, and a1, done since its entry, still gets its exit call.
    r.Add("A", "a2").finishAfterUpdates = 2;
    r.Add("B", "b1");
    r.machine->FindState("A")->AddTransition(StateMachine::kFinishedEvent, "B");
    EXPECT_EQ(r.Frame(), (Trace{"a1:enter", "a2:enter"}));
    EXPECT_EQ(r.Frame(), (Trace{"a2:update"}));
    EXPECT_EQ(r.Frame(), (Trace{"a2:update", "a1:exit", "a2:exit", "b1:enter"}));
}

TEST(StateMachine, LateAndFixedPhasesOnlyForActionsThatAskForThem) {
    Rig r;
    Probe& p = r.Add("A", "p");
    p.late = true;
    p.fixed = true;
    r.Add("A", "q");
    // The first frame only enters the state; the per-frame calls start with the second.
    r.Frame();
    // The expected order is that of the phases: update for both actions, then the fixed step, then
    // late update. The probe q asked for neither extra phase and is missing from both.
    EXPECT_EQ(r.Frame(), (Trace{"p:update", "q:update", "p:fixed", "p:late"}));
}

TEST(StateMachine, LateAndFixedPhasesFollowTheActiveState) {
    Rig r;
    r.Add("A", "a").fireOnUpdate = "GO";
    Probe& b = r.Add("B", "b");
    b.late = true;
    b.fixed = true;
    // Frame 3 counts 2 down to 1 and B stays; frame 4 reaches 0 and B leaves before its fixed and
    // late calls. On the second visit the count goes from 0 to -1, so B does not finish and has
    // its full set of calls again.
    b.finishAfterUpdates = 2;
    r.machine->FindState("A")->AddTransition("GO", "B");
    r.machine->FindState("B")->AddTransition(StateMachine::kFinishedEvent, "A");
    r.Frame();
    EXPECT_EQ(r.Frame(), (Trace{"a:update", "a:exit", "b:enter"}));
    EXPECT_EQ(r.Frame(), (Trace{"b:update", "b:fixed", "b:late"}));
    EXPECT_EQ(r.Frame(), (Trace{"b:update", "b:exit", "a:enter"}));
    EXPECT_EQ(r.Frame(), (Trace{"a:update", "a:exit", "b:enter"}));
    EXPECT_EQ(r.Frame(), (Trace{"b:update", "b:fixed", "b:late"}));
}

namespace {
/// Finishes an action from outside its machine, between the update phase and the fixed step.
struct Finisher : SceneSystem {
    // The scene is not needed here, but the system is created by the scene on request and is
    // handed it.
    explicit Finisher(Scene&) {}
    Action* target = nullptr;
    void Update(float) override {
        if (target) {
            target->Finish();
            // Reset so that the action is finished once and not again in later frames.
            target = nullptr;
        }
    }
};
} // namespace

TEST(StateMachine, AnActionFinishedFromOutsideItsMachineFiresFinishedInTheSameFrame) {
    // The state has no late or fixed work, yet the finish event still goes out in the machine's next phase.
    Rig r;
    Probe& a = r.Add("A", "a");
    r.Add("B", "b");
    r.machine->FindState("A")->AddTransition(StateMachine::kFinishedEvent, "B");
    r.Frame();
    EXPECT_EQ(r.Frame(), (Trace{"a:update"}));
    // Asking for the system adds it to the scene. Its update comes after that of the machine,
    // which is why a:update still stands in front of the exit below.
    r.engine.GetScene().GetSystem<Finisher>().target = &a;
    EXPECT_EQ(r.Frame(), (Trace{"a:update", "a:exit", "b:enter"}));
}

TEST(StateMachine, EventsWithoutTransitionAreIgnoredAndGlobalTransitionsApplyEverywhere) {
    Rig r;
    r.Add("A", "a");
    r.Add("B", "b");
    r.machine->AddGlobalTransition("TO_B", "B");
    r.Frame();
    r.machine->SendEvent("NOTHING");
    EXPECT_EQ(r.machine->GetActiveStateName(), "A");
    // The trace still holds a:enter from the frame above, and no further frame is run that would
    // clear it.
    r.trace.clear();
    r.machine->SendEvent("TO_B");  // outside any hook: taken at once
    EXPECT_EQ(r.trace, (Trace{"a:exit", "b:enter"}));
    r.machine->SendEvent("TO_B");  // self-transition: exit and enter again
    EXPECT_EQ(r.trace, (Trace{"a:exit", "b:enter", "b:exit", "b:enter"}));
}

TEST(StateMachine, EventSentBeforeStartIsTakenAfterTheStartStateWasEntered) {
    Rig r;
    r.Add("A", "a");
    r.Add("B", "b");
    r.machine->FindState("A")->AddTransition("GO", "B");
    // No state is active yet, so the event has to wait: A is entered first, and then its
    // transition for GO is taken within the same frame.
    r.machine->SendEvent("GO");
    EXPECT_EQ(r.Frame(), (Trace{"a:enter", "a:exit", "b:enter"}));
}

TEST(StateMachine, EndlessInstantTransitionsStopWithAnError) {
    Rig r;
    // Both states finish on entry and lead to each other, so without a limit the first frame would
    // not end.
    r.Add("A", "a").finishOnEnter = true;
    r.Add("B", "b").finishOnEnter = true;
    r.machine->FindState("A")->AddTransition(StateMachine::kFinishedEvent, "B");
    r.machine->FindState("B")->AddTransition(StateMachine::kFinishedEvent, "A");
    r.Frame();
    const auto errors = r.engine.GetLog().GetTexts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("more than 100 transitions in a row"), std::string::npos) << errors[0];
}

TEST(StateMachine, AChainHeldBackByTheLoopGuardGoesOnInTheNextFrame) {
    Rig r;
    // The chain needs 129 transitions from S1 to S130. That is more than the 100 allowed in one
    // frame but less than 200, so the second frame can complete it.
    const int kStates = 130;
    for (int i = 1; i <= kStates; ++i) {
        r.Add("S" + std::to_string(i), "s" + std::to_string(i)).finishOnEnter = true;
        if (i < kStates) {
            r.machine->FindState("S" + std::to_string(i))
                ->AddTransition(StateMachine::kFinishedEvent, "S" + std::to_string(i + 1));
        }
    }
    r.Add("Elsewhere", "e");
    r.machine->AddGlobalTransition("AWAY", "Elsewhere");
    const Trace first = r.Frame();
    // One entry for S1 plus an exit and an enter for each of 100 transitions makes 1 + 2 * 100 =
    // 201.
    ASSERT_EQ(first.size(), 201u);  // S1 entered, then 100 transitions
    EXPECT_EQ(first.back(), "s101:enter");
    EXPECT_EQ(r.machine->GetActiveStateName(), "S101");
    r.machine->SendEvent("AWAY");  // the held-back transition is still pending, and the first event wins

    Trace expected;
    // The remaining 29 transitions run from S101 to S130 and give 58 entries. Elsewhere does not
    // appear, so the AWAY event was dropped and not queued behind the pending one.
    for (int i = 101; i < kStates; ++i) {
        expected.push_back("s" + std::to_string(i) + ":exit");
        expected.push_back("s" + std::to_string(i + 1) + ":enter");
    }
    EXPECT_EQ(r.Frame(), expected);
    EXPECT_EQ(r.machine->GetActiveStateName(), "S130");
    // The second frame stays under the limit and adds no error of its own.
    EXPECT_EQ(r.engine.GetLog().GetTexts(LogLevel::Error).size(), 1u);
    // S130 has finished and has no transition for that event, and a finished action is not
    // updated, so the frame records nothing.
    EXPECT_EQ(r.Frame(), Trace{});
}

TEST(StateMachine, AnInstantLoopRunsOnAtOneHundredTransitionsPerFrame) {
    Rig r;
    r.Add("A", "a").finishOnEnter = true;
    r.Add("B", "b").finishOnEnter = true;
    r.machine->FindState("A")->AddTransition(StateMachine::kFinishedEvent, "B");
    r.machine->FindState("B")->AddTransition(StateMachine::kFinishedEvent, "A");
    EXPECT_EQ(r.Frame().size(), 201u);
    for (int frame = 2; frame <= 4; ++frame) {
        const Trace t = r.Frame();
        // Later frames have no start state to enter, so they hold just 2 * 100 entries. An even
        // number of transitions leads from A back to A, which is why each of these frames begins
        // with a:exit and ends with a:enter.
        ASSERT_EQ(t.size(), 200u) << "frame " << frame;
        EXPECT_EQ(t.front(), "a:exit");
        EXPECT_EQ(t[1], "b:enter");
        EXPECT_EQ(t.back(), "a:enter");
        // The limit is hit once per frame, so the number of errors equals the number of frames run
        // so far.
        EXPECT_EQ(r.engine.GetLog().GetTexts(LogLevel::Error).size(), static_cast<size_t>(frame));
    }
}

TEST(StateMachine, BoundParametersSeeWritesAtOnceAndAConstantDropsTheBinding) {
    Rig r;
    Variable& score = r.machine->AddVariable("score", VariableKind::Float);
    FloatParameter a, b;
    a.Bind(&score);
    b.Bind(&score);
    a.SetValue(4.5f);
    EXPECT_EQ(b.GetValue(), 4.5f);
    a.SetConstant(1.0f);
    EXPECT_FALSE(a.IsBound());
    EXPECT_EQ(score.GetFloat(), 4.5f);
    // With the binding gone the write goes into the parameter's own constant, and the variable
    // keeps 4.5.
    a.SetValue(2.0f);
    EXPECT_EQ(score.GetFloat(), 4.5f);
    FloatParameter none;
    EXPECT_TRUE(none.IsNone());
    EXPECT_TRUE(none.IsUnset());
    EXPECT_EQ(none.GetValue(), 0.0f);
    // A fresh parameter is both none and unset. Choosing none on purpose keeps the first and
    // clears the second, so the two questions must not be merged.
    none.SetNone();
    EXPECT_TRUE(none.IsNone());
    EXPECT_FALSE(none.IsUnset());
    FloatVariableParameter out;
    out.SetValue(3.0f);  // unbound: nothing to write into
    EXPECT_TRUE(out.IsNone());
}

TEST(StateMachine, MachineAndFloatVariableLookUpsFallBackWithTheirWarnings) {
    Rig r;
    auto* second = r.owner->AddComponent<StateMachine>();
    second->name = "Second";
    Probe& p = r.Add("A", "p");
    r.Frame();
    Log& log = r.engine.GetLog();
    // An empty name means the first machine on the object and is no reason for a warning.
    EXPECT_EQ(p.FindMachine(*r.owner, ""), r.machine);
    EXPECT_EQ(p.FindMachine(*r.owner, "Second"), second);
    EXPECT_TRUE(log.GetTexts(LogLevel::Warning).empty());
    EXPECT_EQ(p.FindMachine(*r.owner, "Nope"), r.machine);
    SceneObject* bare = r.engine.GetScene().CreateObject("Bare");
    // Without a machine the result is null in both cases, but only the look-up with a name warns.
    // The list below therefore has one entry for Nope and one for X.
    EXPECT_EQ(p.FindMachine(*bare, ""), nullptr);
    EXPECT_EQ(p.FindMachine(*bare, "X"), nullptr);
    EXPECT_EQ(log.GetTexts(LogLevel::Warning), (Trace{"Could not find FSM: Nope", "Could not find FSM: X"}));

    GlobalVariables::Of(r.engine).GetStore().Add("g", VariableKind::Float).SetFloat(7);
    second->AddVariable("g", VariableKind::Int);  // not a float: the global one is found
    EXPECT_EQ(p.FindFloatVariable(*second, "g").GetFloat(), 7.0f);
    // A missing variable still gives a reference that can be written to, but it is not added to
    // the machine, as the last check shows.
    Variable& missing = p.FindFloatVariable(*second, "absent");
    missing.SetFloat(3);
    EXPECT_EQ(log.GetTexts(LogLevel::Warning).back(), "Missing Variable: absent");
    EXPECT_EQ(second->GetVariables().Find("absent"), nullptr);
}

TEST(StateMachine, ActionLogReachesTheMachineLogOnlyWhileLoggingIsOn) {
    Rig r;
    Probe& p = r.Add("Idle", "p");
    // The action's name becomes the third part of the message prefix, after owner and machine and
    // after the state.
    p.SetName("Probe");
    r.Frame();
    p.Log("one");
    p.LogWarning("careful");
    // Turning logging off keeps the entries already made. From here on the machine log takes
    // nothing more, while the error still reaches the engine log.
    r.machine->enableLogging = false;
    p.Log("two");
    p.LogError("broken");
    ASSERT_EQ(r.machine->GetLogEntries().size(), 2u);
    EXPECT_EQ(r.machine->GetLogEntries()[0].text, "one");
    EXPECT_EQ(r.machine->GetLogEntries()[1].level, LogLevel::Warning);
    EXPECT_EQ(r.machine->GetLogEntries()[1].state, "Idle");
    EXPECT_EQ(r.machine->GetLogEntries()[1].action, "Probe");
    EXPECT_EQ(r.engine.GetLog().GetTexts(LogLevel::Warning), (Trace{"Owner/Main : Idle : Probe : careful"}));
    EXPECT_EQ(r.engine.GetLog().GetTexts(LogLevel::Error), (Trace{"Owner/Main : Idle : Probe : broken"}));
}
