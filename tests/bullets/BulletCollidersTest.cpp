// Pattern bullets with trigger colliders meeting a ship's sensor, and pattern triggers as machine events.

#include <gtest/gtest.h>

#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/bullets/BulletTriggerEvents.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

using namespace platform;

namespace {

std::shared_ptr<const BulletPattern> Pattern(const std::string& body) {
    auto r = BulletPattern::Parse("<bulletml>" + body + "</bulletml>", "test.xml");
    EXPECT_TRUE(r.pattern) << (r.errors.empty() ? "" : r.Text(r.errors.front()));
    return r.pattern;
}

// Releases every pattern bullet that enters its object's sensor and notes the frame.
class Catcher : public Behaviour {
public:
    std::vector<std::string> trace;
    int frame = 0;
    void OnTriggerEnter2D(const Collision2D& c) override {
        trace.push_back(std::to_string(frame) + " " + GetSceneObject().GetName() + " " + c.otherObject->GetName() +
                        " " + c.otherCollider->layer);
        if (auto* bullet = c.otherObject->GetComponent<PatternBullet>()) {
            bullet->GetManager()->ReleaseBullet(*bullet);
        }
    }
};

// A boss at y = 3 fires a bullet straight down every 10 turns (0.1 units a turn, one turn a frame); the
// ship's sensor (radius 0.5) on the player layer meets each when it has flown 2.5 units (fired in frames 1,
// 11 and 21, it moves from the next turn on) and releases it; an enemy's sensor
// on their path, on a layer the enemy shots do not meet, hears nothing.
TEST(BulletColliders, PatternBulletsHitAShipSensorAndAreReleased) {
    Engine engine;
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);
    engine.GetTime().SetFixedDeltaTime(1.0f / 60.0f);
    Scene& scene = engine.GetScene();
    CollisionLayers layers;
    const int32_t player = layers.Add("player");
    const int32_t enemy = layers.Add("enemy");
    const int32_t enemyShot = layers.Add("enemyShot");
    layers.ClearMatrix(true);
    layers.SetMeet(player, enemyShot, true);
    layers.SetMeet(player, enemy, true);
    scene.GetSystem<Physics2DWorld>().SetLayers(layers);

    SceneObject* boss = scene.CreateObject("Boss");
    boss->GetTransform().SetPosition({0, 3, 0});
    auto* manager = boss->AddComponent<BulletPatternManager>();
    manager->pattern = Pattern(R"(<action label="top"><repeat><times>3</times><action>
        <fire><direction type="absolute">180</direction><speed>1</speed><bullet/></fire><wait>10</wait>
        </action></repeat></action>)");
    manager->loop = false;
    manager->speedScale = 0.1f;
    manager->bulletRadius = 0.1f;
    manager->bulletLayer = "enemyShot";

    SceneObject* ship = scene.CreateObject("Ship");
    ship->AddComponent<Rigidbody2D>()->SetKinematic(true);
    auto* sensor = ship->AddComponent<CircleCollider2D>();
    sensor->isTrigger = true;
    sensor->layer = "player";
    auto* catcher = ship->AddComponent<Catcher>();
    SceneObject* drone = scene.CreateObject("Drone");
    drone->GetTransform().SetPosition({0, 1.5f, 0});
    auto* droneSensor = drone->AddComponent<CircleCollider2D>();
    droneSensor->isTrigger = true;
    droneSensor->layer = "enemy";
    auto* droneCatcher = drone->AddComponent<Catcher>();

    for (int frame = 1; frame <= 80; ++frame) {
        catcher->frame = frame;
        engine.RunFrame();
    }
    EXPECT_EQ(catcher->trace, (std::vector<std::string>{"25 Ship Bullet enemyShot", "35 Ship Bullet enemyShot",
                                                        "45 Ship Bullet enemyShot"}));
    EXPECT_TRUE(droneCatcher->trace.empty());
    EXPECT_EQ(manager->GetBulletCount(), 0);
    for (platform::SceneObject* o : scene.GetObjects()) {
        if (o->GetName() == "Bullet") {
            EXPECT_FALSE(o->IsActiveSelf());  // back in the manager's pool
        }
    }
}

// A boss's machine follows its pattern: each <trigger> is the event of that name.
TEST(BulletTriggerEvents, PatternTriggersBecomeMachineEventsOnTheirObject) {
    testsupport::TempDir dir;
    dir.Write("boss.xml", R"(<bulletml><action label="top"><wait>3</wait><trigger>phase2</trigger>
        <wait>3</wait><trigger>unknown</trigger><trigger>phase3</trigger><wait>100</wait></action></bulletml>)");
    const std::string scene = dir.Write("scene.json", R"({"objects": [{"name": "Boss", "components": [
        {"type": "BulletPatternManager", "pattern": "boss.xml", "loop": false},
        {"type": "BulletTriggerEvents"},
        {"type": "StateMachine", "name": "Phases", "events": ["phase2", "phase3"], "states": [
           {"name": "One", "transitions": {"phase2": "Two"}}, {"name": "Two", "transitions": {"phase3": "Three"}},
           {"name": "Three"}]}]}]})");
    app::RunOptions options;
    options.scene = scene;
    options.frames = 10;
    options.dt = 1.0f / 60.0f;
    options.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(options, out, err), 0) << err.str();
    const std::string text = testsupport::ReadBytes(dir / "dump.json");
    EXPECT_NE(text.find("\"Three\""), std::string::npos) << text;
}

TEST(BulletColliders, CheckRefusesAnUnknownBulletLayer) {
    testsupport::TempDir dir;
    dir.Write("p.xml", R"(<bulletml><action label="top"><wait>1</wait></action></bulletml>)");
    const std::string scene = dir.Write("scene.json", R"({"physics2d": {"layers": ["player", "enemyShot"]},
        "objects": [{"name": "Boss", "components": [
        {"type": "BulletPatternManager", "pattern": "p.xml", "bulletRadius": -1, "bulletLayer": "enemyShots"}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    EXPECT_NE(err.str().find(scene + ": /objects/0/components/0/bulletRadius: must be 0 or more"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find(scene + ": /objects/0/components/0/bulletLayer: unknown layer \"enemyShots\"; did you "
                                     "mean enemyShot?"),
              std::string::npos)
        << err.str();
}

} // namespace
