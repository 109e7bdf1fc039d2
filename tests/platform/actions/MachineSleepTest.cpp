// Sleeping machines: a state of waits and every-frame compares skips its passes while nothing it reads
// changes, and still acts in exactly the frame (and with exactly the values) of a machine that runs every pass.
#include "ActionRig.h"

#include "platform/actions/flow/FlowActions.h"
#include "platform/actions/variables/VariableActions.h"
#include "platform/fsm/GlobalVariables.h"

using namespace actiontest;

namespace {

using FloatCompare = platform::stdactions::CompareNumbers<platform::VariableKind::Float>;

// A timer state: a Wait beside an every-frame compare of "hp" (global unless the machine has its own).
std::string TimerMachine(const std::string& name, const std::string& waitSeconds, const std::string& extra = "") {
    return Machine(name, R"([
      {"name": "Wait", "actions": [
         {"type": "Wait", "seconds": )" + waitSeconds + R"(, "finishEvent": "DONE"},
         {"type": "FloatCompare", "value": {"var": "hp"}, "compareTo": 0, "lessThan": "DEAD", "everyFrame": true}],
       "transitions": {"DONE": "Done", "DEAD": "Dead"}},
      {"name": "Done", "actions": [{"type": "Log", "text": ")" + name + R"( done"}]},
      {"name": "Dead", "actions": [{"type": "Log", "text": ")" + name + R"( dead"}]}])",
                   "{}", extra);
}

const std::string kGlobalHp = R"("globalVariables": {"hp": {"type": "float", "value": 10}})";

} // namespace

TEST(MachineSleep, AWaitEndsInTheFrameAndWithTheCountOfOneAdditionPerFrame) {
    // 0.1 is not exact in binary: the slept count must be the very sum of the per-frame additions.
    float reference = 0.0f;
    int additions = 0;
    while (!(reference >= 1.3f)) {
        reference += 0.1f;
        ++additions;
    }
    for (const bool wokenEarly : {false, true}) {
        SCOPED_TRACE(wokenEarly ? "woken by code the frame before it ends" : "asleep until it ends");
        Rig r("[" + TimerMachine("A", "1.3") + "]", kGlobalHp);
        r.engine.GetTime().SetFrameDelta(0.1f);
        r.Run(2);  // entered in frame 1, one addition per frame from frame 2; that pass puts it to sleep
        EXPECT_TRUE(r.MachineOf("A").IsAsleep());
        r.Run(additions - 2);
        EXPECT_EQ(r.MachineOf("A").GetActiveStateName(), "Wait");
        if (wokenEarly) {
            r.MachineOf("A").Wake();
        }
        EXPECT_EQ(r.Run(1), (Trace{std::to_string(additions + 1) + " A done"}));
        auto& wait = dynamic_cast<platform::Wait&>(*r.MachineOf("A").GetStates()[0]->GetActions()[0]);
        EXPECT_EQ(wait._elapsed, reference);
    }
}

TEST(MachineSleep, AWriteWakesTheCompareInTheFrameItsPassWouldHaveSeenIt) {
    struct Case {
        const char* name;
        bool writerFirst;  // the writing machine is listed (and so runs) before the reader
        const char* expected;
    };
    for (const Case& c : {Case{"writer before the reader", true, "3 Reader dead"},
                          Case{"writer after the reader", false, "4 Reader dead"}}) {
        SCOPED_TRACE(c.name);
        const std::string writer = Machine("Writer", R"([
          {"name": "Wait", "actions": [{"type": "Wait", "seconds": 0.5, "finishEvent": "HIT"}],
           "transitions": {"HIT": "Hit"}},
          {"name": "Hit", "actions": [{"type": "SetFloat", "variable": {"var": "hp"}, "value": -1}]}])");
        const std::string reader = TimerMachine("Reader", "1000");
        Rig r("[" + (c.writerFirst ? writer + ", " + reader : reader + ", " + writer) + "]", kGlobalHp);
        r.Run(2);
        ASSERT_TRUE(r.MachineOf("Reader").IsAsleep());
        EXPECT_EQ(r.Run(3), (Trace{c.expected}));  // the writer's wait ends in frame 3
    }
}

TEST(MachineSleep, WritesFromCodeEventsAndNewTransitionsWakeOnlyWhenTheyCanMatter) {
    Rig r("[" + TimerMachine("A", "1000") + "]", kGlobalHp);
    platform::StateMachine& m = r.MachineOf("A");
    platform::Variable& hp = *platform::GlobalVariables::Of(r.engine).GetStore().Find("hp");
    r.Run(3);  // asleep since frame 2 (a wake in the very next frame would keep it awake a while)
    ASSERT_TRUE(m.IsAsleep());

    m.SendEvent("NOTHING");  // no transition takes it
    EXPECT_TRUE(m.IsAsleep());
    hp.SetFloat(5.0f);  // a write that changes no outcome: one pass, then asleep again
    EXPECT_EQ(r.Run(1), Trace{});
    EXPECT_TRUE(m.IsAsleep());

    // A parameter changed by code is not a variable write: it counts from Wake on.
    auto& compare = dynamic_cast<FloatCompare&>(*m.GetActiveState()->GetActions()[1]);
    compare.compareTo = 6.0f;
    EXPECT_EQ(r.Run(1), Trace{});
    m.Wake();
    EXPECT_EQ(r.Run(1), (Trace{"6 A dead"}));

    // A transition added while asleep: the outcome's event leads somewhere from the next pass.
    Rig s("[" + TimerMachine("B", "1000") + "]", kGlobalHp);
    platform::StateMachine& b = s.MachineOf("B");
    s.Run(3);
    dynamic_cast<FloatCompare&>(*b.GetActiveState()->GetActions()[1]).greaterThan.Set("ALIVE");
    b.Wake();
    s.Run(1);  // fires ALIVE, which nothing takes yet: asleep again
    ASSERT_TRUE(b.IsAsleep());
    // Leading to a missing state is an error in every pass that fires it, so the state stays awake.
    b.AddGlobalTransition("ALIVE", "Nowhere");
    const std::string error = "W: B/M: event \"ALIVE\" leads to the missing state \"Nowhere\"";
    EXPECT_EQ(s.Run(2), (Trace{"5 " + error, "6 " + error}));
    b.AddGlobalTransition("ALIVE", "Done");
    EXPECT_EQ(s.Run(1), (Trace{"7 B done"}));

    // An event that leads somewhere leaves the sleeping state at once.
    Rig t("[" + TimerMachine("C", "1000") + "]", kGlobalHp);
    t.Run(2);
    t.MachineOf("C").SendEvent("DONE");
    EXPECT_FALSE(t.MachineOf("C").IsAsleep());
    EXPECT_EQ(t.MachineOf("C").GetActiveStateName(), "Done");
}

TEST(MachineSleep, ADisabledMachineCountsNoTimeAsleepOrAwake) {
    // Wait 1 s in 0.25 s frames: entered in frame 1, done in frame 5; five frames disabled move it to 10.
    Rig r("[" + TimerMachine("A", "1") + "]", kGlobalHp);
    r.Run(2);
    r.MachineOf("A").SetEnabled(false);
    r.Run(5);
    r.MachineOf("A").SetEnabled(true);
    EXPECT_EQ(r.Run(4), (Trace{"10 A done"}));
}

TEST(MachineSleep, StatesWithAnyOtherEveryFrameWorkStayAwake) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "Wait", "seconds": 1000},
      {"type": "AddFloat", "variable": {"var": "count"}, "add": 1, "everyFrame": true}]}])",
                        R"({"count": {"type": "float", "value": 0}})") + "]");
    r.Run(5);
    EXPECT_FALSE(r.MachineOf("A").IsAsleep());
    EXPECT_EQ(r.MachineOf("A").GetVariables().Find("count")->GetFloat(), 5.0f);
}

TEST(MachineSleep, WatchedVariablesAndMachinesMayEndInEitherOrder) {
    // A machine asleep on a global variable is destroyed, then the variable is written.
    {
        Rig r("[" + TimerMachine("A", "1000") + "]", kGlobalHp);
        r.Run(2);
        ASSERT_TRUE(r.MachineOf("A").IsAsleep());
        r.engine.GetScene().Destroy(&r.Object("A"));
        r.Run(1);
        platform::GlobalVariables::Of(r.engine).GetStore().Find("hp")->SetFloat(-1.0f);
        r.Run(1);
    }
    // A machine asleep on another machine's variable outlives it: it wakes and reads no more of it.
    {
        Rig r("[" + Machine("Holder", R"([{"name": "S", "actions": []}])", R"({"hp": {"type": "float", "value": 1}})") +
                  ", " + TimerMachine("A", "1000") + "]",
              kGlobalHp);
        platform::StateMachine& a = r.MachineOf("A");
        auto& compare = dynamic_cast<FloatCompare&>(*a.GetStates()[0]->GetActions()[1]);
        compare.value.Bind(r.MachineOf("Holder").GetVariables().Find("hp"));
        r.Run(2);
        ASSERT_TRUE(a.IsAsleep());
        compare.value.SetConstant(1.0f);  // what code does before the variable goes
        r.engine.GetScene().Destroy(&r.Object("Holder"));
        r.Run(2);
        EXPECT_TRUE(a.IsAsleep());
        EXPECT_EQ(a.GetActiveStateName(), "Wait");
    }
}

TEST(MachineSleep, CodeThatWakesTheMachineFirstMayChangeOrFinishItsWait) {
    // Restarted by code: the wait counts again from 0, so it ends four additions after the restart.
    {
        Rig r("[" + TimerMachine("A", "1") + "]", kGlobalHp);
        r.Run(3);
        platform::StateMachine& m = r.MachineOf("A");
        ASSERT_TRUE(m.IsAsleep());
        m.Wake();
        dynamic_cast<platform::Wait&>(*m.GetActiveState()->GetActions()[0])._elapsed = 0.0f;
        EXPECT_EQ(r.Run(5), (Trace{"7 A done"}));
    }
    // Finished by code beside a compare that goes on: its count stops where it was.
    {
        Rig r("[" + TimerMachine("A", "1000") + "]", kGlobalHp);
        r.Run(3);
        auto& wait = dynamic_cast<platform::Wait&>(*r.MachineOf("A").GetActiveState()->GetActions()[0]);
        wait.Finish();
        r.Run(4);
        EXPECT_EQ(wait._elapsed, 0.5f);
        EXPECT_TRUE(r.MachineOf("A").IsAsleep()) << "the compare alone still sleeps";
    }
}

TEST(MachineSleep, AStateTriesAgainOnceTheActionThatKeptItAwakeFinishes) {
    // Two waits count twice; once the short one is done, the long one and the compare sleep.
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "Wait", "seconds": 1000},
      {"type": "Wait", "seconds": 0.5}]}])") + "]");
    r.Run(2);
    EXPECT_FALSE(r.MachineOf("A").IsAsleep());
    r.Run(1);  // the short wait ends in frame 3
    EXPECT_TRUE(r.MachineOf("A").IsAsleep());
}

TEST(MachineSleep, AVariableWrittenEveryFrameIsSeenInEveryFrame) {
    // Written before each frame: the compare must see the value of that very frame, awake or asleep.
    Rig r("[" + TimerMachine("A", "1000") + "]", kGlobalHp);
    platform::Variable& hp = *platform::GlobalVariables::Of(r.engine).GetStore().Find("hp");
    Trace seen;
    for (int frame = 1; frame <= 60 && seen.empty(); ++frame) {
        hp.SetFloat(static_cast<float>(40 - frame));
        seen = r.Run(1);
    }
    EXPECT_EQ(seen, (Trace{"41 A dead"}));
}
