// The 2D physics demo scene: it loads cleanly, its clock drives the director through its states, the shield
// holds bullets off only while its collider is on, and the drones pass through each other only while ignored.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

using namespace platform;

TEST(PhysicsDemoScene, ShieldAndGhostPhasesShowInTheSimulation) {
    Registry registry;
    app::RegisterAllTypes(registry);
    Engine engine;
    engine.GetTime().SetFrameDelta(0.02f);
    auto r = SceneLoader::Load(engine, registry, std::string(SHMUP_SOURCE_DIR) + "/scenes/demo/shield.json");
    ASSERT_TRUE(r.scene) << (r.diagnostics.empty() ? "" : r.diagnostics[0].ToString());
    engine.SetScene(std::move(r.scene));
    engine.GetDisplay().SetSize(16, 9);  // the pictures are not looked at here
    Scene& scene = engine.GetScene();
    StateMachine* director = scene.FindObject("Director")->GetComponent<StateMachine>();
    SceneObject* ship = scene.FindObject("Ship");
    SceneObject* a = scene.FindObject("DroneA");
    SceneObject* b = scene.FindObject("DroneB");
    std::vector<SceneObject*> bullets;
    for (SceneObject* o : scene.GetObjects()) {
        if (o->CompareTag("Bullet")) {
            bullets.push_back(o);
        }
    }
    ASSERT_EQ(bullets.size(), 12u);

    std::vector<std::string> order;
    std::map<std::string, float> closestBullet;  // per state: nearest bullet centre to the ship
    std::map<std::string, float> closestDrones;  // per state: nearest drone centres
    for (int frame = 0; frame < 1100; ++frame) {
        engine.RunFrame();
        const std::string state = director->GetActiveStateName();
        if (order.empty() || order.back() != state) {
            order.push_back(state);
        }
        const Vector3 s = ship->GetTransform().GetPosition();
        float& nearest = closestBullet.try_emplace(state, 1e9f).first->second;
        for (SceneObject* bullet : bullets) {
            const Vector3 p = bullet->GetTransform().GetPosition();
            nearest = std::min(nearest, std::hypot(p.x - s.x, p.y - s.y));
        }
        const Vector3 pa = a->GetTransform().GetPosition();
        const Vector3 pb = b->GetTransform().GetPosition();
        float& drones = closestDrones.try_emplace(state, 1e9f).first->second;
        drones = std::min(drones, std::max(std::fabs(pa.x - pb.x), std::fabs(pa.y - pb.y)));
    }
    ASSERT_GE(order.size(), 8u);
    const std::vector<std::string> cycle{"ShieldUp", "ShieldDown", "Ghosts", "Solid", "ShieldDown", "Ghosts", "Solid"};
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 7), cycle);
    // Shield (radius 1) up: bullets (radius 0.125) stay outside; down: they get through to the hull.
    EXPECT_GT(closestBullet["ShieldUp"], 1.1f);
    
    EXPECT_LT(closestBullet["ShieldDown"], 1.0f);
    // Drones (0.75 wide) overlap only while their pair is ignored.
    EXPECT_LT(closestDrones["Ghosts"], 0.5f);
    EXPECT_GT(closestDrones["ShieldUp"], 0.7f);
    EXPECT_TRUE(engine.GetLog().GetTexts(LogLevel::Warning).empty());
    EXPECT_TRUE(engine.GetLog().GetTexts(LogLevel::Error).empty());
}
