#include "platform/combat/Health.h"

#include <gtest/gtest.h>

#include "app/AllTypes.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

#include "../support/SceneText.h"

using namespace platform;

namespace {

// Records the Health notifications of its object as "FRAME what".
class Probe : public Behaviour {
public:
    std::vector<std::string>* trace = nullptr;
    int* frame = nullptr;
    void OnDamaged(const Health& h, int32_t damage) override {
        trace->push_back(std::to_string(*frame) + " damaged " + std::to_string(damage) + " left " +
                         std::to_string(h.hitPoints));
    }
    void OnDied(const Health&) override { trace->push_back(std::to_string(*frame) + " died"); }
};

// A ship with 3 hit points and half a second of invulnerability; enemy shots are put onto it in chosen
// frames (0.02 s each), and a player shot once: hits count on the enemy-shot layer only, not while
// invulnerable, and not after death. The machine goes Alive -damaged-> Hurt -damaged-> Hurt -died-> Dead.
TEST(Health, DamageInvulnerabilityAndDeathReachBehavioursAndMachines) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(0.02f);
    std::string shots;
    for (int i = 0; i < 6; ++i) {
        shots += R"(, {"name": "Shot)" + std::to_string(i) + R"(", "position": [)" + std::to_string(10 + 3 * i) +
                 R"(, 0, 0], "components": [{"type": "CircleCollider2D", "radius": 0.2, "isTrigger": true, "layer": ")" +
                 (i == 1 ? "playerShot" : "enemyShot") + R"("}]})";
    }
    ASSERT_TRUE(testsupport::LoadSceneText(engine, registry, R"({"physics2d": {"gravity": [0, 0],
        "layers": ["player", "playerShot", "enemyShot"], "collide": {"player": ["enemyShot", "playerShot"]}},
      "objects": [{"name": "Ship", "components": [
        {"type": "Rigidbody2D", "isKinematic": true},
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true, "layer": "player"},
        {"type": "Health", "hitPoints": 3, "invulnerableSeconds": 0.5, "damageLayers": ["enemyShot"]},
        {"type": "StateMachine", "name": "Ship", "events": ["damaged", "died"], "states": [
           {"name": "Alive", "transitions": {"damaged": "Hurt", "died": "Dead"}},
           {"name": "Hurt", "transitions": {"damaged": "Hurt", "died": "Dead"}}, {"name": "Dead"}]}]})" +
                                                           shots + "]}"));
    Scene& scene = engine.GetScene();
    std::vector<std::string> trace;
    int frame = 0;
    auto* probe = scene.FindObject("Ship")->AddComponent<Probe>();
    probe->trace = &trace;
    probe->frame = &frame;
    auto* health = scene.FindObject("Ship")->GetComponent<Health>();
    auto* machine = scene.FindObject("Ship")->GetComponent<StateMachine>();
    // Shot0 hits; Shot2 comes while invulnerable; Shot1, a player shot, after that; Shot3 and Shot4 hit after it;
    // Shot5 finds the ship dead.
    const int arrive[6] = {2, 30, 10, 40, 70, 100};
    std::vector<std::string> states;
    for (frame = 1; frame <= 110; ++frame) {
        for (int i = 0; i < 6; ++i) {
            if (frame == arrive[i]) {
                scene.FindObject("Shot" + std::to_string(i))->GetTransform().SetPosition({0, 0, 0});
            }
        }
        engine.RunFrame();
        if (states.empty() || states.back() != machine->GetActiveStateName()) {
            states.push_back(machine->GetActiveStateName());
        }
    }
    EXPECT_EQ(trace, (std::vector<std::string>{"2 damaged 1 left 2", "40 damaged 1 left 1", "70 damaged 1 left 0",
                                               "70 died"}));
    EXPECT_EQ(states, (std::vector<std::string>{"Alive", "Hurt", "Dead"}));
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(health->TakeDamage(1), false);
    // Plain objects that hit are left where they are.
    EXPECT_NE(scene.FindObject("Shot0"), nullptr);
}

// A pattern bullet that does damage goes back to its manager; one that meets the invulnerable ship flies on.
TEST(Health, PatternBulletsThatHitAreReleased) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);
    ASSERT_TRUE(testsupport::LoadSceneText(engine, registry, R"({"physics2d": {"gravity": [0, 0],
        "layers": ["player", "enemyShot"], "collide": {"player": ["enemyShot"]}}, "time": {"fixedStep": 0.0166667},
      "objects": [{"name": "Ship", "components": [
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true, "layer": "player"},
        {"type": "Health", "hitPoints": 5, "invulnerableSeconds": 10, "damageLayers": ["enemyShot"]}]}]})"));
    SceneObject* boss = engine.GetScene().CreateObject("Boss");
    boss->GetTransform().SetPosition({0, 2, 0});
    auto* manager = boss->AddComponent<BulletPatternManager>();
    auto pattern = BulletPattern::Parse(R"(<bulletml><action label="top"><repeat><times>2</times><action>
        <fire><direction type="absolute">180</direction><speed>1</speed><bullet/></fire><wait>5</wait>
        </action></repeat></action></bulletml>)",
                                        "p.xml");
    manager->pattern = pattern.pattern;
    manager->loop = false;
    manager->speedScale = 0.1f;
    manager->bulletRadius = 0.1f;
    manager->bulletLayer = "enemyShot";
    manager->cullDistance = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        engine.RunFrame();
    }
    auto* health = engine.GetScene().FindObject("Ship")->GetComponent<Health>();
    EXPECT_EQ(health->hitPoints, 4);
    ASSERT_EQ(manager->GetBulletCount(), 1);
    EXPECT_LT(manager->GetBullets()[0]->GetTransform().GetPosition().y, -1.0f);
}

} // namespace
