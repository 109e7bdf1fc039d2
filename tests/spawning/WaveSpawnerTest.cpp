// WaveSpawner: a wave spawns its count at its interval from a pool or a prefab, at its points in turn, and
// the object's state machine sees "spawned" and then "cleared" once every object is destroyed or despawned.

#include "platform/spawning/WaveSpawner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "../support/EngineFixture.h"
#include "app/Runner.h"
#include "platform/fsm/StateMachine.h"
#include "platform/scene/Scene.h"

namespace {

class Waves : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dir.Write("prefabs/enemy.json", R"({"name": "Enemy", "components": [{"type": "Rotate"}]})");
    }
    std::vector<platform::SceneObject*> Active(const std::string& name) const {
        std::vector<platform::SceneObject*> out;
        for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
            if (o->GetName() == name && o->IsActiveInHierarchy()) {
                out.push_back(o);
            }
        }
        return out;
    }
    std::string State() const {
        return engine->GetScene().FindObject("Spawner")->GetComponent<platform::StateMachine>()->GetActiveStateName();
    }
};

// Waiting -> Spawned -> Cleared, on the spawner's events; StartWave starts the second wave on entering Cleared.
const char* kMachine = R"({"type": "StateMachine", "events": ["WAVE SPAWNED", "WAVE CLEARED"],
    "states": [{"name": "Waiting", "transitions": {"WAVE SPAWNED": "Spawned"}},
               {"name": "Spawned", "transitions": {"WAVE CLEARED": "Cleared"}},
               {"name": "Cleared", "actions": [{"type": "StartWave", "waveIndex": 1}],
                "transitions": {"WAVE SPAWNED": "Spawned"}}]})";

} // namespace

TEST_F(Waves, AWaveSpawnsAtItsIntervalAndTheMachineSeesSpawnedThenCleared) {
    LoadScene(WriteScene("scene.json", std::string(R"({"objects": [
        {"name": "A", "position": [-4, 3, 0]}, {"name": "B", "position": [4, 3, 0]},
        {"name": "Pool", "components": [{"type": "ObjectPool", "prefab": "prefabs/enemy.json", "initialCount": 3}]},
        {"name": "Spawner", "components": [)") + kMachine + R"(, {"type": "WaveSpawner", "autoAdvance": false,
            "waves": [{"pool": "Pool", "count": 3, "interval": 0.5, "startDelay": 1, "spawnPoints": ["A", "B"]},
                      {"prefab": "prefabs/enemy.json", "count": 2, "interval": 0, "path": [[0, 5, 0], [1, 5, 0]]}]}]}
        ]})"));
    engine->GetTime().SetFrameDelta(0.25f);
    const int expected[] = {0, 0, 0, 1, 1, 2, 2, 3};  // after frames at 0.25 s .. 2.0 s
    for (int f = 0; f < 8; ++f) {
        Frame();
        EXPECT_EQ(static_cast<int>(Active("Enemy").size()), expected[f]) << "frame " << f;
        EXPECT_EQ(State(), f < 7 ? "Waiting" : "Spawned") << "frame " << f;
    }
    const auto enemies = Active("Enemy");
    EXPECT_EQ(enemies[0]->GetTransform().GetPosition(), (platform::Vector3{-4, 3, 0}));
    EXPECT_EQ(enemies[1]->GetTransform().GetPosition(), (platform::Vector3{4, 3, 0}));
    platform::ObjectPool& pool = *engine->GetScene().FindObject("Pool")->GetComponent<platform::ObjectPool>();
    // One goes back to its pool, one is destroyed: the wave is not cleared while the third is out.
    pool.Despawn(*enemies[0]);
    engine->GetScene().Destroy(enemies[1]);
    Frame();
    EXPECT_EQ(State(), "Spawned");
    // Respawned for someone else, the first one no longer counts for the wave.
    platform::SceneObject* again = pool.Spawn({0, 0, 0});
    ASSERT_NE(again, nullptr);
    pool.Despawn(*enemies[2]);
    Frame();
    // Cleared; its StartWave starts the prefab wave, which spawns both at once next frame (a new instance each).
    EXPECT_EQ(State(), "Cleared");
    EXPECT_EQ(Active("Enemy").size(), 1u);
    Frame();
    EXPECT_EQ(State(), "Spawned");
    const auto fresh = Active("Enemy");
    ASSERT_EQ(fresh.size(), 3u);  // `again`, and the two new instances
    EXPECT_EQ(fresh[1]->GetTransform().GetPosition(), (platform::Vector3{0, 5, 0}));
    EXPECT_EQ(fresh[2]->GetTransform().GetPosition(), (platform::Vector3{1, 5, 0}));
    EXPECT_EQ(engine->GetScene().FindObject("Spawner")->GetComponent<platform::WaveSpawner>()->GetCurrentWave(), 1);
    EXPECT_TRUE(Lines(platform::LogLevel::Warning).empty());
}

TEST_F(Waves, CheckRefusesWavesWithoutASourceOrWithAMissingOne) {
    const std::string scene = WriteScene("scene.json", R"({"objects": [{"name": "Spawner", "components": [
        {"type": "WaveSpawner", "waves": [{"pool": "Nowhere"}, {"prefab": "prefabs/none.json"}, {"count": -1},
                                          {"pool": "Spawner", "prefab": "prefabs/enemy.json", "speed": 1}]}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string w = scene + ": /objects/0/components/0/waves/";
    EXPECT_EQ(err.str(), w + "1/prefab: asset file \"prefabs/none.json\" not found\n" +
                             w + "2/count: must not be negative\n" +
                             w + "2: a wave needs a \"pool\" or a \"prefab\" to spawn from\n" +
                             w + "3/speed: unknown key of a wave (expected pool, prefab, count, interval, startDelay, "
                                 "spawnPoints, path)\n" +
                             w + "3: a wave takes a \"pool\" or a \"prefab\", not both\n" +
                             w + "0/pool: no object named \"Nowhere\"\n" +
                             w + "3/pool: object \"Spawner\" has no component of the required type\n"
                                 "7 problems found\n");
}

// A wave's prefab is checked apart from the scene, yet it may name the scene's objects, collision layers and
// global variables, as its instances do at run time; names the scene lacks are still refused.
TEST_F(Waves, CheckReadsAWavePrefabAgainstTheSceneThatUsesIt) {
    dir.Write("prefabs/hunter.json", R"({"name": "Hunter", "components": [
        {"type": "CircleCollider2D", "isTrigger": true, "layer": "enemy"},
        {"type": "StateMachine", "states": [{"name": "Chase", "actions": [
          {"type": "LookAt2D", "target": "Player"},
          {"type": "AddFloat", "variable": {"globalVar": "score"}, "add": 1}]}]}]})");
    dir.Write("prefabs/lost.json", R"({"name": "Lost", "components": [
        {"type": "CircleCollider2D", "layer": "enemies"},
        {"type": "StateMachine", "states": [{"name": "Chase", "actions": [
          {"type": "LookAt2D", "target": "Pilot"},
          {"type": "AddFloat", "variable": {"globalVar": "points"}, "add": 1}]}]}]})");
    const char* kScene = R"({"physics2d": {"layers": ["enemy"]},
        "globalVariables": {"score": {"type": "float", "value": 0}},
        "objects": [{"name": "Player"},
                    {"name": "Spawner", "components": [{"type": "WaveSpawner", "waves": [{"prefab": "prefabs/%s.json"}]}]}]})";
    char text[600];
    std::snprintf(text, sizeof text, kScene, "hunter");
    const std::string good = WriteScene("good.json", text);
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(good, out, err), 0) << err.str();
    std::snprintf(text, sizeof text, kScene, "lost");
    const std::string bad = WriteScene("bad.json", text);
    std::ostringstream out2, err2;
    EXPECT_EQ(app::CheckScene(bad, out2, err2), 2);
    const std::string lost = std::string(dir / "prefabs/lost.json") + ": /components/";
    const std::string used = " (used at " + bad + ": /objects/1/components/0/waves/0/prefab)\n";
    EXPECT_EQ(err2.str(), lost + "0/layer: unknown layer \"enemies\" (layers: default enemy)" + used +
                              lost + "1/states/0/actions/1/variable/globalVar: no global variable named \"points\"" +
                              used + lost + "1/states/0/actions/0/target: no object named \"Pilot\"" + used +
                              "3 problems found\n");
}

// A Spawn action's prefab is checked at load as a wave's is: its problems are named in its own file, with the
// action's pointer as the use.
TEST_F(Waves, CheckReadsASpawnActionsPrefabAsAWavesPrefab) {
    dir.Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Rotate", "speed": 1}]})");
    dir.Write("prefabs/self.json", R"({"name": "Self", "components": [{"type": "StateMachine", "states": [
        {"name": "Split", "actions": [{"type": "Spawn", "prefab": "prefabs/self.json"}]}]}]})");
    const std::string p = (dir.Path() / "prefabs").string();
    const std::string action = "/objects/0/components/0/states/0/actions/0/prefab";
    struct Case {
        const char* prefab;
        std::string expected;  ///< after the scene file's name
    } cases[] = {
        {"prefabs/bad.json", "@" + p + "/bad.json: /components/0/speed: unknown field \"speed\" of Rotate (used at "},
        {"prefabs/missing.json", ": " + action + ": asset file \"prefabs/missing.json\" not found\n"},
        {"prefabs/self.json", "@" + p + "/self.json: /components/0/states/0/actions/0/prefab: prefab cycle: "
                              "prefabs/self.json -> prefabs/self.json (used at "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        const std::string scene = WriteScene("scene.json", std::string(R"({"objects": [{"name": "Spawner",
            "components": [{"type": "StateMachine", "states": [{"name": "Go", "actions": [
              {"type": "Spawn", "prefab": ")") + c.prefab + R"("}]}]}]}]})");
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 2);
        // "@FILE: ... (used at " names the prefab's file and ends with the action's pointer in the scene.
        const std::string line = c.expected[0] == '@' ? c.expected.substr(1) + scene + ": " + action + ")\n"
                                                      : scene + c.expected;
        EXPECT_EQ(err.str(), line + "1 problem found\n");
        EXPECT_TRUE(out.str().empty());
    }
}

// Every warm-up instance of a pool reads the same Spawn action: the prefab it names is checked, and its
// problem reported, once.
TEST_F(Waves, AWarmedPoolsInstancesCheckThePrefabTheyNameOnce) {
    dir.Write("prefabs/bad.json", R"({"name": "Bad", "components": [{"type": "Rotate", "speed": 1}]})");
    dir.Write("prefabs/shooter.json", R"({"name": "Shooter", "components": [{"type": "StateMachine", "states": [
        {"name": "Fire", "actions": [{"type": "Spawn", "prefab": "prefabs/bad.json"}]}]}]})");
    const std::string scene = WriteScene("scene.json", R"({"objects": [{"name": "Shooters", "components": [
        {"type": "ObjectPool", "prefab": "prefabs/shooter.json", "initialCount": 4, "maxCount": 4}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    EXPECT_EQ(err.str(), (dir.Path() / "prefabs").string() + "/bad.json: /components/0/speed: unknown field "
                         "\"speed\" of Rotate (used at " + (dir.Path() / "prefabs").string() + "/shooter.json: "
                         "/components/0/states/0/actions/0/prefab, from " + scene +
                         ": /objects/0/components/0/prefab)\n1 problem found\n");
}

// A prefab checked apart from the scene (a wave's, a pool's without warm-up, a Spawn action's) is checked once
// the whole scene is built, so it may name objects declared after the component that uses it, as a warmed-up
// pool's may.
TEST_F(Waves, APrefabCheckedApartMayNameObjectsDeclaredLaterInTheScene) {
    dir.Write("prefabs/hunter.json", R"({"name": "Hunter", "components": [
        {"type": "StateMachine", "states": [{"name": "Chase", "actions": [{"type": "LookAt2D", "target": "Player"}]}]}]})");
    struct Case {
        const char* name;
        const char* user;  ///< the component that uses prefabs/hunter.json
    } cases[] = {
        {"a wave", R"({"type": "WaveSpawner", "waves": [{"prefab": "prefabs/hunter.json"}]})"},
        {"a pool without warm-up", R"({"type": "ObjectPool", "prefab": "prefabs/hunter.json", "initialCount": 0})"},
        {"a warmed-up pool", R"({"type": "ObjectPool", "prefab": "prefabs/hunter.json", "initialCount": 1})"},
        {"a Spawn action", R"({"type": "StateMachine", "states": [{"name": "Go", "actions": [
            {"type": "Spawn", "prefab": "prefabs/hunter.json"}]}]})"},
    };
    for (const Case& c : cases) {
        const std::string scene = WriteScene("scene.json", std::string(R"({"objects": [
            {"name": "Spawner", "components": [)") + c.user + R"(]},
            {"name": "Player"}]})");
        std::ostringstream out, err;
        EXPECT_EQ(app::CheckScene(scene, out, err), 0) << c.name << "\n" << err.str();
        EXPECT_EQ(err.str(), "") << c.name;
    }
}
