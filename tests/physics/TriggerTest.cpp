// Triggers and collision layers: who meets whom, and the trace of overlap notifications to behaviours and
// state machines.

#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

#include "../support/SceneText.h"

using namespace platform;

namespace {

constexpr const char* kLayers = R"("physics2d": {"gravity": [0, 0],
    "layers": ["player", "playerShot", "enemy", "enemyShot"],
    "collide": {"player": ["enemy", "enemyShot"], "playerShot": ["enemy"]}})";

struct Loaded {
    Registry registry;
    Engine engine;
    std::string problems;
    explicit Loaded(const std::string& objects) {
        app::RegisterAllTypes(registry);
        engine.GetTime().SetFrameDelta(0.02f);
        auto loaded = testsupport::LoadSceneText(engine, registry,
                                                 std::string("{") + kLayers + ", \"objects\": [" + objects + "]}",
                                                 {.warningsFail = true});
        if (!loaded) {
            problems = loaded.message();
        }
    }
    SceneObject* Find(const std::string& name) { return engine.GetScene().FindObject(name); }
};

struct MeetCase {
    const char* a;
    const char* b;
    bool meets;
};

void PrintTo(const MeetCase& c, std::ostream* os) { *os << c.a << "-" << c.b; }

// The matrix is symmetric; "default" meets every layer; a layer meets itself only when it says so.
const MeetCase kMatrix[] = {
    {"player", "enemy", true},          {"enemy", "player", true},         {"player", "enemyShot", true},
    {"playerShot", "enemy", true},      {"player", "playerShot", false},   {"enemy", "enemyShot", false},
    {"enemyShot", "enemyShot", false},  {"player", "player", false},       {"playerShot", "enemyShot", false},
    {"default", "enemyShot", true},     {"default", "default", true},      {"playerShot", "default", true},
};

class LayerMatrix : public ::testing::TestWithParam<MeetCase> {};

// Two overlapping triggers without rigid bodies, one per layer: the table and the world agree.
TEST_P(LayerMatrix, TableAndWorldAgreeOnWhoMeetsWhom) {
    const MeetCase& c = GetParam();
    Loaded l(std::string(R"({"name": "A", "components": [{"type": "CircleCollider2D", "isTrigger": true, "layer": ")") +
             c.a + R"("}]}, {"name": "B", "position": [0.5, 0, 0], "components": [
               {"type": "CircleCollider2D", "isTrigger": true, "layer": ")" + c.b + R"("}]})");
    ASSERT_TRUE(l.problems.empty()) << l.problems;
    const Physics2DWorld& world = l.engine.GetScene().GetSystem<Physics2DWorld>();
    const CollisionLayers& layers = world.GetLayers();
    EXPECT_EQ(layers.Meets(layers.Find(c.a), layers.Find(c.b)), c.meets);
    l.engine.RunFrame();
    auto* a = l.Find("A")->GetComponent<CircleCollider2D>();
    auto* b = l.Find("B")->GetComponent<CircleCollider2D>();
    EXPECT_EQ(world.IsTouching(*a, *b), c.meets);
}

INSTANTIATE_TEST_SUITE_P(Layers, LayerMatrix, ::testing::ValuesIn(kMatrix));

TEST(CollisionLayers, WithoutAMatrixEveryLayerMeetsEveryLayerWithTheLibrarysDefaultBits) {
    CollisionLayers layers;
    EXPECT_EQ(layers.GetCategoryBits(0), 0x0001);
    EXPECT_EQ(layers.GetMaskBits(0), 0xFFFF);
    for (int i = 1; i < CollisionLayers::kMaxLayers; ++i) {
        EXPECT_EQ(layers.Add("layer" + std::to_string(i)), i);
    }
    EXPECT_EQ(layers.Add("one too many"), -1);
    EXPECT_EQ(layers.Add("layer3"), 3);
    EXPECT_TRUE(layers.Meets(7, 15));
    EXPECT_EQ(layers.GetCategoryBits(15), 0x8000);
}

// Records every notification of its object as "FRAME kind other".
class Probe : public Behaviour {
public:
    std::vector<std::string>* trace = nullptr;
    int* frame = nullptr;
    void OnTriggerEnter2D(const Collision2D& c) override { Add("trigger enter", c); }
    void OnTriggerExit2D(const Collision2D& c) override { Add("trigger exit", c); }
    void OnCollisionEnter2D(const Collision2D& c) override { Add("collision enter", c); }
    void OnCollisionExit2D(const Collision2D& c) override { Add("collision exit", c); }

private:
    void Add(const char* what, const Collision2D& c) {
        trace->push_back(std::to_string(*frame) + " " + GetSceneObject().GetName() + " " + what + " " +
                         (c.otherObject ? c.otherObject->GetName() : std::string("(destroyed)")));
    }
};

// A kinematic ship with a trigger on the player layer; an enemy shot (a trigger with no rigid body) flies
// through it; a second one is destroyed while inside; a player shot sitting on the ship meets neither.
// The behaviours and the machine (with the shot in its object variable) hear the same overlaps.
TEST(Triggers, OverlapsReachBehavioursAndMachinesWithTheOtherObject) {
    Loaded l(R"({"name": "Ship", "components": [
        {"type": "Rigidbody2D", "isKinematic": true},
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true, "layer": "player"},
        {"type": "TriggerEvents2D", "enterEvent": "HIT", "exitEvent": "CLEAR", "otherVariable": "hitBy"},
        {"type": "StateMachine", "name": "Ship", "events": ["HIT", "CLEAR"],
         "variables": {"hitBy": {"type": "sceneObject"}},
         "states": [{"name": "Idle", "transitions": {"HIT": "Hit"}}, {"name": "Hit", "transitions": {"CLEAR": "Idle"}}]}]},
      {"name": "Shot", "position": [-2, 0, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "layer": "enemyShot"}]},
      {"name": "Doomed", "position": [0, 3, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "layer": "enemyShot"}]},
      {"name": "Friendly", "position": [0.2, 0, 0], "components": [
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": true, "layer": "playerShot"}]})");
    ASSERT_TRUE(l.problems.empty()) << l.problems;
    std::vector<std::string> trace;
    int frame = 0;
    for (const char* name : {"Ship", "Shot", "Doomed", "Friendly"}) {
        auto* p = l.Find(name)->AddComponent<Probe>();
        p->trace = &trace;
        p->frame = &frame;
    }
    SceneObject* shot = l.Find("Shot");
    SceneObject* doomed = l.Find("Doomed");
    auto* machine = l.Find("Ship")->GetComponent<StateMachine>();
    std::vector<std::string> machineTrace;
    for (frame = 1; frame <= 10; ++frame) {
        shot->GetTransform().SetPosition({-2.0f + 0.5f * static_cast<float>(frame), 0.0f, 0.0f});
        if (frame == 6) {
            doomed->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
        }
        if (frame == 8) {
            l.engine.GetScene().Destroy(doomed);
        }
        l.engine.RunFrame();
        SceneObject* hitBy = machine->GetVariables().Find("hitBy")->GetSceneObject();
        machineTrace.push_back(machine->GetActiveStateName() + (hitBy ? " " + hitBy->GetName() : ""));
    }
    // The shot overlaps from x = -0.5 (frame 3) to x = 0.5 (frame 5); in frame 6 the second shot's overlap
    // begins in the same step as the first one's ends, and the machine hears them in that order.
    EXPECT_EQ(trace, (std::vector<std::string>{"3 Ship trigger enter Shot", "3 Shot trigger enter Ship",
                                               "6 Ship trigger enter Doomed", "6 Doomed trigger enter Ship",
                                               "6 Ship trigger exit Shot", "6 Shot trigger exit Ship",
                                               "8 Ship trigger exit (destroyed)"}));
    EXPECT_EQ(machineTrace, (std::vector<std::string>{"Idle", "Idle", "Hit Shot", "Hit Shot", "Hit Shot", "Idle Shot",
                                                      "Idle Shot", "Idle", "Idle", "Idle"}));
}

// A trigger takes no contact forces and gives none: a dynamic crate flies through a static trigger box at
// its own speed, and both sides hear the overlap begin and end.
TEST(Triggers, PushNothing) {
    Loaded l(R"({"name": "Gate", "components": [{"type": "BoxCollider2D", "size": [0.5, 4], "isTrigger": true}]},
      {"name": "Crate", "position": [-2, 0, 0], "components": [
        {"type": "BoxCollider2D"}, {"type": "Rigidbody2D", "velocity": [10, 0]}]})");
    ASSERT_TRUE(l.problems.empty()) << l.problems;
    std::vector<std::string> trace;
    int frame = 0;
    for (const char* name : {"Gate", "Crate"}) {
        auto* p = l.Find(name)->AddComponent<Probe>();
        p->trace = &trace;
        p->frame = &frame;
    }
    for (frame = 1; frame <= 40; ++frame) {
        l.engine.RunFrame();
    }
    EXPECT_EQ(l.Find("Crate")->GetComponent<Rigidbody2D>()->GetVelocity(), (Vector2{10.0f, 0.0f}));
    // 0.2 units a step: the crate's box reaches the gate's at x = -0.6 and leaves it at x = 0.8.
    EXPECT_EQ(trace, (std::vector<std::string>{"8 Gate trigger enter Crate", "8 Crate trigger enter Gate",
                                               "15 Gate trigger exit Crate", "15 Crate trigger exit Gate"}));
}

} // namespace
