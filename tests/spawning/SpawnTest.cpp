// The Spawn action: a file gives it a pool or a prefab, not both, and a constant pool must carry an
// ObjectPool; a pool bound to a variable is only known at run time, which warns and sends failedEvent.

#include "platform/actions/spawning/Spawn.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../support/EngineFixture.h"
#include "app/Runner.h"
#include "platform/fsm/StateMachine.h"
#include "platform/scene/Scene.h"

namespace {

// Covers the Spawn action's source rules at two moments. Scenes with a constant source go through
// app::CheckScene, whose exit code and error text are compared exactly, while a pool held in a
// variable is tested by loading a scene and running frames. The scenes share the shot prefab
// written in SetUp, so its file exists wherever a pool, wave or action names it and adds no
// problem of its own.
class Spawns : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The last test finds the spawned instance by the name "Shot", so the name here and the
        // one searched for there must stay equal.
        dir.Write("prefabs/shot.json", R"({"name": "Shot", "components": [{"type": "Rotate"}]})");
    }
};

} // namespace

TEST_F(Spawns, CheckRefusesASpawnWithoutASourceWithBothOrWithAPoolThatHasNoObjectPool) {
    // The expected pointers count these actions from 0, so inserting or reordering one shifts
    // them. Actions 5, 6 and 7 are the accepted forms: a pool from a variable, a constant pool and
    // a prefab. Action 3 shows that explicit nulls count as giving no source.
    const std::string scene = WriteScene("scene.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPool", "prefab": "prefabs/shot.json", "initialCount": 1}]},
        {"name": "Right"},
        {"name": "Gun", "components": [{"type": "StateMachine",
          "variables": {"holder": {"type": "sceneObject"}, "shot": {"type": "sceneObject"}},
          "states": [{"name": "Fire", "actions": [
            {"type": "Spawn", "rotation": [0, 0, -90]},
            {"type": "Spawn", "pool": "Pool", "prefab": "prefabs/shot.json"},
            {"type": "Spawn", "pool": "Right"},
            {"type": "Spawn", "pool": null, "prefab": null},
            {"type": "Spawn", "pool": "Nowhere"},
            {"type": "Spawn", "pool": {"var": "holder"}, "storeObject": {"var": "shot"}},
            {"type": "Spawn", "pool": "Pool"},
            {"type": "Spawn", "prefab": "prefabs/shot.json"}]}]}]}]})");
    std::ostringstream out, err;
    // The result is 2 for a refused scene, not a problem count: five problems here and two in the
    // next test both give 2.
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string a = scene + ": /objects/2/components/0/states/0/actions/";
    // The lines are not in action order: wrong combinations of keys (0, 1, 3) come before names
    // that fail to resolve (2, 4). As the whole text is compared, it also proves that actions 5 to
    // 7 report nothing.
    EXPECT_EQ(err.str(), a + "0: Spawn needs a \"pool\" or a \"prefab\" to spawn from\n" +
                             a + "1: Spawn takes a \"pool\" or a \"prefab\", not both\n" +
                             a + "3: Spawn needs a \"pool\" or a \"prefab\" to spawn from\n" +
                             a + "2/pool: object \"Right\" has no component of the required type\n" +
                             a + "4/pool: no object named \"Nowhere\"\n"
                                 "5 problems found\n");
    EXPECT_TRUE(out.str().empty());
    // The load refuses what `check` does.
    EXPECT_FALSE(platform::SceneLoader::Load(*engine, registry, scene).scene);
}

// The wave actions' spawner is checked the same way: a named object must carry a WaveSpawner.
TEST_F(Spawns, CheckRefusesAWaveActionWhoseSpawnerHasNoWaveSpawner) {
    // Actions 0 and 1 name an object that carries a WaveSpawner and must stay silent; 2 and 3 name
    // one that exists without it.
    const std::string scene = WriteScene("scene.json", R"({"objects": [
        {"name": "Waves", "components": [{"type": "WaveSpawner", "waves": [{"prefab": "prefabs/shot.json"}]}]},
        {"name": "Right"},
        {"name": "Director", "components": [{"type": "StateMachine", "states": [{"name": "Go", "actions": [
            {"type": "StartWave", "spawner": "Waves"},
            {"type": "StopWaves", "spawner": "Waves"},
            {"type": "StartWave", "spawner": "Right"},
            {"type": "StopWaves", "spawner": "Right"}]}]}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string a = scene + ": /objects/2/components/0/states/0/actions/";
    EXPECT_EQ(err.str(), a + "2/spawner: object \"Right\" has no component of the required type\n" +
                             a + "3/spawner: object \"Right\" has no component of the required type\n"
                                 "2 problems found\n");
}

// Bound to a variable, the pool is known only when the action runs: an object without an ObjectPool is
// warned about there, nothing is stored and failedEvent goes out; a real pool fills storeObject.
TEST_F(Spawns, APoolBoundToAVariableIsCheckedWhenTheActionRuns) {
    // The path is Fire with "Right", DRY to Retry, which sets holder to "Pool", then Fire again
    // and FINISHED to Done.
    LoadScene(WriteScene("scene.json", R"({"objects": [
        {"name": "Pool", "components": [{"type": "ObjectPool", "prefab": "prefabs/shot.json", "initialCount": 1}]},
        {"name": "Right"},
        {"name": "Gun", "components": [{"type": "StateMachine", "name": "M",
          "variables": {"holder": {"type": "sceneObject", "value": "Right"}, "shot": {"type": "sceneObject"}},
          "states": [
            {"name": "Fire", "actions": [
              {"type": "Spawn", "pool": {"var": "holder"}, "storeObject": {"var": "shot"}, "failedEvent": "DRY"}],
             "transitions": {"DRY": "Retry", "FINISHED": "Done"}},
            {"name": "Retry", "actions": [{"type": "SetSceneObject", "variable": {"var": "holder"}, "value": "Pool"}],
             "transitions": {"FINISHED": "Fire"}},
            {"name": "Done"}]}]}]})"));
    platform::StateMachine& m = *engine->GetScene().FindObject("Gun")->GetComponent<platform::StateMachine>();
    Frame();
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{"Gun/M : Fire : Spawn : pool: \"Right\" carries no ObjectPool; nothing is "
                                        "spawned"}));
    // Three more frames at most, so a machine that never reaches Done fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 3 && m.GetActiveStateName() != "Done"; ++i) {
        Frame();
    }
    ASSERT_EQ(m.GetActiveStateName(), "Done");
    platform::SceneObject* shot = engine->GetScene().FindObject("Shot");
    ASSERT_NE(shot, nullptr);
    // The pool's initialCount is 1, so an instance can exist before any spawn; being active is
    // what shows it was spawned.
    EXPECT_TRUE(shot->IsActiveInHierarchy());
    EXPECT_EQ(m.GetVariables().Find("shot")->GetSceneObject(), shot);
    // Still the single warning from the first Fire: the second run, with a real pool, added none.
    EXPECT_EQ(Lines(platform::LogLevel::Warning).size(), 1u);
}
