#include "platform/physics/ContactEventBehaviour2D.h"

#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

using namespace platform;

namespace {

// A wall whose machine counts hits by tagged bullets: Idle -HIT-> Hit -CLEAR-> Idle. Bullet "Tagged" bounces
// off the wall; "Plain" (untagged) hits it later and must not count.
TEST(CollisionEvents2D, SendsEnterAndExitEventsForTaggedObjects) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(0.02f);
    auto r = SceneLoader::LoadText(engine, registry, R"({"physics2d": {"gravity": [0, 0]}, "objects": [
      {"name": "Wall", "components": [
        {"type": "BoxCollider2D", "size": [1, 10]},
        {"type": "CollisionEvents2D", "enterEvent": "HIT", "exitEvent": "CLEAR", "otherTag": "Bullet"},
        {"type": "StateMachine", "name": "Hits", "events": ["HIT", "CLEAR"], "states": [
           {"name": "Idle", "transitions": {"HIT": "Hit"}}, {"name": "Hit", "transitions": {"CLEAR": "Idle"}}]}]},
      {"name": "Tagged", "tag": "Bullet", "position": [-2, 2, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.2, "bounciness": 1}, {"type": "Rigidbody2D", "velocity": [5, 0]}]},
      {"name": "Plain", "position": [-8, -2, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.2}, {"type": "Rigidbody2D", "velocity": [5, 0]}]}]})",
                                    "scene.json", ".");
    ASSERT_TRUE(r.scene);
    engine.SetScene(std::move(r.scene));
    StateMachine* hits = engine.GetScene().FindObject("Wall")->GetComponent<StateMachine>();
    std::vector<std::string> states;
    for (int frame = 0; frame < 120; ++frame) {
        engine.RunFrame();
        if (states.empty() || states.back() != hits->GetActiveStateName()) {
            states.push_back(hits->GetActiveStateName());
        }
    }
    // The tagged bullet arrives after about 0.26 s and bounces off; the plain one touches at about 1.5 s.
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Hit", "Idle"}));
    EXPECT_GT(engine.GetScene().FindObject("Plain")->GetTransform().GetPosition().x, -1.0f);
}

} // namespace
