// bakReplayKit in a scene: share requests, results reaching every live kit once, destroyed kits left out.
#include "behaviours/bakReplayKit.h"

#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/services/SimulatedShareService.h"

using game::bakReplayKit;
using platform::SimulatedShareService;

namespace {

/// A machine that counts "shared" events by its state: Idle, One, Two.
std::string Machine(const std::string& object) {
    // The object's name is spliced into the JSON, and kits refer to the machine by that name. Two
    // has no transition, so the count ends there; no test sends a machine more than two events.
    return R"({"name": ")" + object + R"(", "components": [{"type": "StateMachine", "events": ["shared"], "states": [
        {"name": "Idle", "transitions": {"shared": "One"}},
        {"name": "One", "transitions": {"shared": "Two"}},
        {"name": "Two"}]}]})";
}

// Two kits with a machine each show which kits a result reached, and KitNone covers a kit without
// a machine. The constructor runs one frame, so tests begin with the kits already subscribed and
// both machines in Idle.
struct Scenario {
    platform::Registry registry;
    platform::Engine engine;

    Scenario() {
        app::RegisterAllTypes(registry);
        auto loaded = platform::SceneLoader::LoadText(engine, registry, R"({"objects": [)" + Machine("MenuA") + "," +
            Machine("MenuB") + R"(,
            {"name": "KitA", "components": [{"type": "bakReplayKit", "StateMachineToReceiveEvent": "MenuA"}]},
            {"name": "KitB", "components": [{"type": "bakReplayKit", "StateMachineToReceiveEvent": "MenuB"}]},
            {"name": "KitNone", "components": [{"type": "bakReplayKit"}]}]})", "share.json", ".");
        // EXPECT rather than ASSERT, because a constructor cannot return early through ASSERT.
        EXPECT_TRUE(loaded.scene) << (loaded.diagnostics.empty() ? "" : loaded.diagnostics[0].ToString());
        engine.SetScene(std::move(loaded.scene));
        engine.RunFrame();  // the kits subscribe at start
    }
    // The object must exist and hold a kit, since the result is dereferenced unchecked; do not ask
    // for KitA after destroying it.
    bakReplayKit& Kit(const std::string& name) {
        return *engine.GetScene().FindObject(name)->GetComponent<bakReplayKit>();
    }
    std::string StateOf(const std::string& object) {
        return engine.GetScene().FindObject(object)->GetComponent<platform::StateMachine>()->GetActiveStateName();
    }
};

} // namespace

TEST(bakReplayKit, ShareItAsksTheSharedServiceForTheDialog) {
    Scenario s;
    SimulatedShareService& sim = SimulatedShareService::Install(s.engine);
    s.Kit("KitA").ShareIt();
    s.Kit("KitNone").ShareIt();
    // KitNone has no machine to notify, yet its request counts like the other.
    EXPECT_EQ(sim.GetRequestCount(), 2);
    EXPECT_EQ(s.StateOf("MenuA"), "Idle");  // asking is not sharing
}

TEST(bakReplayKit, OneOrManyDestinationsSendSharedOnceToEveryKitsMachine) {
    Scenario s;
    SimulatedShareService& sim = SimulatedShareService::Install(s.engine);  // after the kits subscribed
    s.Kit("KitA").ShareIt();
    // Two destinations in one answer must still give one event: a machine told once per
    // destination would already be in Two. KitB did not ask, but its machine moves as well. No
    // frame runs in between, so the event arrives within the call.
    sim.Answer({"mail", "video site"});
    EXPECT_EQ(s.StateOf("MenuA"), "One");
    EXPECT_EQ(s.StateOf("MenuB"), "One");
    sim.Answer({"mail"});
    EXPECT_EQ(s.StateOf("MenuA"), "Two");
    EXPECT_EQ(s.StateOf("MenuB"), "Two");
}

TEST(bakReplayKit, ACancelledShareSendsNothing) {
    Scenario s;
    SimulatedShareService& sim = SimulatedShareService::Install(s.engine);
    s.Kit("KitA").ShareIt();
    sim.Cancel();
    // An answer that carries no list of destinations is treated like a cancelled one. The frame
    // that follows would reveal an event that was merely delayed.
    sim.AnswerWithoutList();
    s.engine.RunFrame();
    EXPECT_EQ(s.StateOf("MenuA"), "Idle");
    EXPECT_EQ(s.StateOf("MenuB"), "Idle");
}

TEST(bakReplayKit, ADestroyedKitReceivesNothing) {
    Scenario s;
    SimulatedShareService& sim = SimulatedShareService::Install(s.engine);
    // All three kits count, KitNone included, although the simulated service was installed after
    // they subscribed.
    EXPECT_EQ(sim.DialogFinished().GetSubscriptionCount(), 3u);
    s.engine.GetScene().Destroy(s.engine.GetScene().FindObject("KitA"));
    // MenuA is an object of its own and outlives KitA, so its state can still be read to prove
    // that nothing was sent.
    sim.Answer({"mail"});  // destroyed, memory still there
    EXPECT_EQ(s.StateOf("MenuA"), "Idle");
    EXPECT_EQ(s.StateOf("MenuB"), "One");
    s.engine.RunFrame();  // memory released
    sim.Answer({"mail"});
    EXPECT_EQ(s.StateOf("MenuA"), "Idle");
    EXPECT_EQ(s.StateOf("MenuB"), "Two");
    EXPECT_EQ(sim.DialogFinished().GetSubscriptionCount(), 2u);
}

TEST(bakReplayKit, OnThisPlatformNoResultEverArrives) {
    Scenario s;
    // No simulated service is installed here, so the request goes to the engine's default one.
    s.Kit("KitA").ShareIt();
    for (int i = 0; i < 10; ++i) {
        s.engine.RunFrame();
    }
    EXPECT_EQ(s.StateOf("MenuA"), "Idle");
}

TEST(bakReplayKit, ASceneCanHaveTheSimulatedServiceAnswer) {
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    auto loaded = platform::SceneLoader::LoadText(engine, registry, R"({"objects": [)" + Machine("Menu") + R"(,
        {"name": "Kit", "components": [{"type": "bakReplayKit", "StateMachineToReceiveEvent": "Menu"}]},
        {"name": "Sim", "components": [{"type": "ShareSimulation", "destinations": ["a", "b"], "answerAfterFrames": 3}]}
        ]})", "share.json", ".");
    ASSERT_TRUE(loaded.scene) << loaded.diagnostics[0].ToString();
    engine.SetScene(std::move(loaded.scene));
    // Lets the kit subscribe before it asks; an answer without a subscriber would reach no
    // machine.
    engine.RunFrame();
    auto* machine = engine.GetScene().FindObject("Menu")->GetComponent<platform::StateMachine>();
    engine.GetScene().FindObject("Kit")->GetComponent<bakReplayKit>()->ShareIt();
    // The state is checked before each frame, so an answer on the first or second frame would
    // fail. Only the third frame may move the machine to One.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(machine->GetActiveStateName(), "Idle");
        engine.RunFrame();
    }
    EXPECT_EQ(machine->GetActiveStateName(), "One");
}
