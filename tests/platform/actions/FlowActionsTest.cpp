// Flow and time actions: waits, events to this and other machines, log lines.
#include "ActionRig.h"

#include <algorithm>

#include "platform/actions/flow/FlowActions.h"

using namespace actiontest;

// Runs small JSON-defined state machines frame by frame and compares what they log with an
// expected trace. A Rig loads the scene text, Run(n) advances n frames and returns the lines
// logged during them, and a line starts with its frame number, so "3 done" also proves when an
// action acted. The frame count carries on from one Run to the next. Tests that change the frame
// time or the time scale do so before the first Run, because the entry into the start state
// already happens in frame 1.
TEST(FlowActions, WaitFinishesAfterItsSecondsOfGameTimeAndFiresFinishEvent) {
    Rig r("[" + Machine("A", R"([
      {"name": "Wait", "actions": [{"type": "Log", "text": "waiting"},
                                   {"type": "Wait", "seconds": 0.5, "finishEvent": "DONE"}],
       "transitions": {"DONE": "Next"}},
      {"name": "Next", "actions": [{"type": "Log", "text": "done"}, {"type": "Wait", "seconds": 0}],
       "transitions": {"FINISHED": "End"}},
      {"name": "End", "actions": [{"type": "Log", "text": "end"}]}])") + "]");
    // Entered in frame 1; frames 2 and 3 each add 0.25 s. A zero wait finishes at entry, so FINISHED follows.
    EXPECT_EQ(r.Run(4), (Trace{"1 waiting", "3 done", "3 end"}));
}

// Sums of a frame time fall just short of whole lengths (60 additions of 1/60 make 0.99999994): a count that
// close to the end has reached it, for every action that counts time, asleep or awake.
TEST(FlowActions, TimedActionsEndOnTheFrameTheirTimeIsUpThoughFloatSumsFallShort) {
    struct Case {
        const char* action;  ///< counts 'seconds' and then fires UP (or destroys its object)
        float seconds;
        float frameTime;
        bool awake;  ///< beside an every-frame action, so the machine never sleeps
        int frames;  ///< regular phases after the entry frame until the action acts
    } cases[] = {
        {"Wait", 1.0f, 1.0f / 60.0f, false, 60},
        {"Wait", 1.0f, 1.0f / 60.0f, true, 60},
        {"Wait", 3.0f, 1.0f / 60.0f, false, 180},
        {"Wait", 1.0f, 0.02f, true, 50},
        {"Wait", 0.5f, 1.0f / 60.0f, false, 30},
        {"Wait", 1.05f, 0.1f, true, 11},  // a length between frames still waits for the frame past it
        {"SendEvent", 2.0f, 1.0f / 60.0f, false, 120},
        {"SendEvent", 2.0f, 1.0f / 60.0f, true, 120},
        {"Destroy", 1.0f, 1.0f / 60.0f, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.seconds) + " s at " +
                     std::to_string(c.frameTime) + (c.awake ? ", awake" : ", asleep"));
        // The length goes into the JSON through std::to_string, which writes six decimals: 1.05f
        // becomes 1.050000 and parses back to the same float. Wait and SendEvent end by firing UP,
        // whereas Destroy fires nothing and is judged by whether its object still exists.
        const std::string action = std::string(c.action) == "Wait"
                                       ? R"({"type": "Wait", "seconds": )" + std::to_string(c.seconds) + R"(, "finishEvent": "UP"})"
                                   : std::string(c.action) == "SendEvent"
                                       ? R"({"type": "SendEvent", "sendEvent": "UP", "delay": )" + std::to_string(c.seconds) + "}"
                                       : R"({"type": "Destroy", "delay": )" + std::to_string(c.seconds) + "}";
        const std::string beside = c.awake ? R"(, {"type": "Log", "text": "tick", "everyFrame": true})" : "";
        const std::string transitions = std::string(c.action) == "Destroy" ? "{}" : R"({"UP": "Up"})";
        Rig r("[" + Machine("A", R"([{"name": "S", "actions": [)" + action + beside + R"(], "transitions": )" +
                                     transitions + R"(}, {"name": "Up", "actions": [{"type": "Log", "text": "up"}]}])") +
              "]");
        r.engine.GetTime().SetFrameDelta(c.frameTime);
        // The leading space makes the match start after the frame number: "61 up" counts, while
        // the "tick" lines of the awake cases do not.
        const auto ups = [](const Trace& t) {
            return std::count_if(t.begin(), t.end(), [](const std::string& l) { return l.ends_with(" up"); });
        };
        // Entered in frame 1, which does not count: frames 2 to frames + 1 add the time.
        EXPECT_EQ(ups(r.Run(c.frames)), 0);
        // For Destroy this is the check that catches acting too early, since that case never logs
        // "up" and the count before it is 0 either way.
        EXPECT_NE(r.engine.GetScene().FindObject("A"), nullptr);
        // The frame that must act. For 1 s at 1/60 s, Run(60) made 59 additions and this frame 61
        // makes the 60th. For 1.05 s at 0.1 s, ten additions give only about 1.0, so the eleventh,
        // in frame 12, ends it.
        const Trace last = r.Run(1);
        if (std::string(c.action) == "Destroy") {
            EXPECT_EQ(r.engine.GetScene().FindObject("A"), nullptr);
        } else {
            EXPECT_EQ(ups(last), 1) << "frame " << r.frame;
        }
    }
}

// Both waits have the same length and share one state, so the clock they count by is what
// separates them. Frame 2 adds 0.25 s of real time and ends the first, while the second stays at 0
// s of game time.
TEST(FlowActions, RealTimeWaitsGoOnWhileTheTimeScaleIsZero) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "Wait", "seconds": 0.25, "realTime": true, "finishEvent": "REAL"},
      {"type": "Wait", "seconds": 0.25, "finishEvent": "GAME"}],
      "transitions": {"REAL": "Real", "GAME": "Game"}},
      {"name": "Real", "actions": [{"type": "Log", "text": "real time is up"}]},
      {"name": "Game", "actions": [{"type": "Log", "text": "game time is up"}]}])") + "]");
    r.engine.GetTime().SetTimeScale(0.0f);
    EXPECT_EQ(r.Run(3), (Trace{"2 real time is up"}));
}

TEST(FlowActions, RandomWaitLengthsRepeatWithTheSeedAndStayInTheirRange) {
    // DONE leads back to S, so the machine draws a new length whenever a wait ends. The shortest
    // length is one whole frame of 0.25 s, so looking once per frame misses no draw.
    const std::string objects = "[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "Wait", "seconds": 0.25, "secondsMax": 2, "finishEvent": "DONE"}],
      "transitions": {"DONE": "S"}}])") + "]";
    // The seed text is a top-level member of the scene document, and a new Rig per call makes the
    // sequence start afresh.
    auto lengths = [&](const std::string& seed) {
        Rig r(objects, seed);
        std::vector<float> out;
        // A length below 2 s takes at most 8 frames, so 40 frames hold at least five draws,
        // entered no later than frames 1, 9, 17, 25 and 33.
        for (int i = 0; i < 40; ++i) {
            r.Run(1);
            auto* wait = dynamic_cast<platform::Wait*>(r.MachineOf("A").GetActiveState()->GetActions()[0].get());
            // Records a length only when it differs from the last one, as the same wait is seen in
            // several frames. Two equal draws in a row would count as one.
            if (out.empty() || out.back() != wait->_duration) out.push_back(wait->_duration);
        }
        return out;
    };
    const auto a = lengths("\"randomSeed\": 7");
    EXPECT_EQ(a, lengths("\"randomSeed\": 7"));
    EXPECT_NE(a, lengths("\"randomSeed\": 8"));
    ASSERT_GE(a.size(), 3u);
    for (float s : a) {
        EXPECT_GE(s, 0.25f);
        // The upper end is excluded: secondsMax itself is never drawn.
        EXPECT_LT(s, 2.0f);
    }
}

TEST(FlowActions, NextFrameEventFiresInTheFrameAfterTheEntry) {
    Rig r("[" + Machine("A", R"([
      {"name": "S", "actions": [{"type": "Log", "text": "enter"}, {"type": "NextFrameEvent", "sendEvent": "GO"}],
       "transitions": {"GO": "T"}},
      {"name": "T", "actions": [{"type": "Log", "text": "next"}]}])") + "]");
    EXPECT_EQ(r.Run(3), (Trace{"1 enter", "2 next"}));
}

TEST(FlowActions, SendEventReachesThisMachineANamedMachineAndEveryMachineOfTheChildren) {
    const std::string receiver = R"([{"name": "Idle", "actions": [], "transitions": {"PING": "Got"}},
                                     {"name": "Got", "actions": [{"type": "Log", "text": {"var": "who"}}]}])";
    // Builds a machine that logs "object/machine" once when PING arrives. Got has no transitions,
    // so a second PING would add no line.
    auto named = [&](const std::string& object, const std::string& machine) {
        return R"({"type": "StateMachine", "name": ")" + machine + R"(", "variables": {"who": {"type": "string", "value": ")" +
               object + "/" + machine + R"("}}, "states": )" + receiver + "}";
    };
    Rig r(R"([
      {"name": "Sender", "components": [{"type": "StateMachine", "name": "M", "states": [
        {"name": "Send", "actions": [
          {"type": "SendEvent", "sendEvent": "PING", "target": "Machine", "sceneNode": "Target", "machineName": "Second"},
          {"type": "SendEvent", "sendEvent": "PING", "target": "ObjectChildren", "sceneNode": "Parent", "delay": 0.5},
          {"type": "SendEvent", "sendEvent": "SELF", "delay": 0.75}],
         "transitions": {"SELF": "Self"}},
        {"name": "Self", "actions": [{"type": "Log", "text": "sender got SELF"}]}]}]},
      {"name": "Target", "components": [)" + named("Target", "First") + ", " + named("Target", "Second") + R"(]},
      {"name": "Parent", "components": [)" + named("Parent", "Own") + R"(], "children": [
        {"name": "C1", "components": [)" + named("C1", "A") + ", " + named("C1", "B") + R"(]},
        {"name": "C2", "components": [)" + named("C2", "A") + R"(], "children": [
          {"name": "Grandchild", "components": [)" + named("Grandchild", "A") + R"(]}]}]}])");
    // Target/First stays silent because machineName picks one machine. The 0.5 s delay ends in
    // frame 3 and reaches both machines of C1 but neither Parent's own machine nor the
    // grandchild's. SELF has no target and so comes back to the sender, after 0.75 s in frame 4.
    EXPECT_EQ(r.Run(5), (Trace{"1 Target/Second", "3 C1/A", "3 C1/B", "3 C2/A", "4 sender got SELF"}));
}

TEST(FlowActions, BroadcastEventReachesEveryMachineUnlessItExcludesItself) {
    const std::string listen = R"([{"name": "Idle", "actions": [], "transitions": {"ALL": "Got"}},
                                   {"name": "Got", "actions": [{"type": "Log", "text": {"var": "me"}}]}])";
    auto listener = [&](const std::string& name) {
        return Machine(name, listen, R"({"me": {"type": "string", "value": ")" + name + R"("}})");
    };
    // The caster takes ALL itself, so without excludeSelf its own event would lead it back into
    // Cast, which broadcasts again on entry.
    Rig r("[" + Machine("Caster", R"([{"name": "Cast", "actions": [
            {"type": "BroadcastEvent", "sendEvent": "ALL", "excludeSelf": true}], "transitions": {"ALL": "Cast"}}])") +
          ", " + listener("L1") + ", " + listener("L2") + "]");
    EXPECT_EQ(r.Run(2), (Trace{"1 L1", "1 L2"}));
}

TEST(FlowActions, LogWritesAtItsLevelOnceOrEveryFrame) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [
      {"type": "Log", "text": "once"},
      {"type": "Log", "text": "careful", "level": "Warning", "everyFrame": true}]}])") + "]");
    // A line at Warning level carries the "W: " mark, the default level none.
    EXPECT_EQ(r.Run(2), (Trace{"1 once", "1 W: careful", "2 W: careful"}));
}
