/*
 * Checks what a scene change does to objects, clocks and the log. The fixture tests write small
 * JSON scenes to files, start from one with LoadScene, ask for another with RequestSceneLoad and
 * run a Frame() before they look at the result. Outcomes are read from the engine's current scene
 * and from the log lines of one level. One test needs no engine: it passes hand-made diagnostics
 * straight to LogDiagnostics.
 */
#include <gtest/gtest.h>

#include "../support/EngineFixture.h"
#include "platform/scene/Scene.h"

// Scene loads during a run: survivors (also ones below a parent that does not survive), the scene clock.
class SceneLoads : public testsupport::EngineFixture {};

// RootChild has no flag of its own and travels with its parent, while Kept is lifted out of
// Holder, which goes away together with Lost and Gone.
TEST_F(SceneLoads, SurvivorsMoveIntoTheNextSceneAndTheSceneClockRestarts) {
    LoadScene(WriteScene("a.json", R"({"objects": [
        {"name": "Root", "surviveSceneLoads": true, "children": [{"name": "RootChild"}]},
        {"name": "Holder", "position": [5, 0, 0], "children": [
            {"name": "Kept", "surviveSceneLoads": true, "position": [1, 2, 3]}, {"name": "Lost"}]},
        {"name": "Gone"}]})"));
    const std::string b = WriteScene("b.json", R"({"objects": [{"name": "InB"}]})");
    engine->GetTime().SetFrameDelta(0.5f);
    Frame();
    engine->RequestSceneLoad(b);
    Frame();
    EXPECT_EQ(engine->GetScene().GetName(), "b");
    // The load falls in the second frame, after time has advanced: total time is 0.5 + 0.5 = 1.0,
    // yet the scene clock still reads 0 and reaches 0.5 one frame later.
    EXPECT_FLOAT_EQ(engine->GetTime().GetTimeSinceSceneLoad(), 0.0f);
    EXPECT_FLOAT_EQ(engine->GetTime().GetTime(), 1.0f);
    Frame();
    EXPECT_FLOAT_EQ(engine->GetTime().GetTimeSinceSceneLoad(), 0.5f);

    std::vector<std::string> names;
    for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
        names.push_back(o->GetName());
    }
    // Sorted because this test is about which objects remain, not their order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"InB", "Kept", "Root", "RootChild"}));
    platform::SceneObject* kept = engine->GetScene().FindObject("Kept");
    EXPECT_EQ(kept->GetParent(), nullptr);
    // Losing its parent must not move the object in the world: Holder's 5 plus the local 1 gives x
    // = 6, and y and z stay 2 and 3.
    EXPECT_EQ(kept->GetTransform().GetPosition(), (platform::Vector3{6, 2, 3}));
    // The survivor's own link to its scene has to be switched as well; being listed in the new
    // scene is not enough.
    EXPECT_EQ(&kept->GetScene(), &engine->GetScene());
}

// The action lacks addValue, which counts as a warning, so the scene is still replaced and the
// error list stays empty.
TEST_F(SceneLoads, ALoadWithWarningsOnlyGoesAheadAndLogsThemAsWarnings) {
    LoadScene(WriteScene("a.json", R"({"objects": [{"name": "A"}]})"));
    const std::string next = WriteScene("next.json", R"({"objects": [{"name": "D", "components": [
        {"type": "StateMachine", "states": [{"name": "S", "actions": [{"type": "AddFsmFloat", "sceneNode": "owner",
                                                                       "variableName": "x"}]}]}]}]})");
    engine->RequestSceneLoad(next);
    Frame();
    EXPECT_EQ(engine->GetScene().GetName(), "next");
    EXPECT_TRUE(Lines(platform::LogLevel::Error).empty());
    EXPECT_EQ(Lines(platform::LogLevel::Warning),
              (std::vector<std::string>{next + ": /objects/0/components/0/states/0/actions/0/addValue: AddFsmFloat: "
                                               "required parameter \"addValue\" is not set; nothing is added"}));
}

// Every place that logs a load's problems (the factory of headless and window runs, a window's reload) goes
// through LogDiagnostics: the level follows the severity, the text is the same for both.
TEST(SceneLoaderLogDiagnostics, EachProblemIsLoggedAtItsOwnLevelAsFilePointerMessage) {
    struct Case {
        platform::Diagnostic diagnostic;
        platform::LogLevel level;
        const char* text;
    };
    // The last entry has an empty pointer, meaning the whole document; it is printed as "/" so
    // that the line keeps its three parts.
    const Case cases[] = {
        {{"s.json", "/objects/0/scale", "expected an array of 3 numbers", platform::Severity::Error},
         platform::LogLevel::Error, "s.json: /objects/0/scale: expected an array of 3 numbers"},
        {{"s.json", "/objects/0/components/0/color/0", "colour component 2 is outside 0 to 1",
          platform::Severity::Warning},
         platform::LogLevel::Warning, "s.json: /objects/0/components/0/color/0: colour component 2 is outside 0 to 1"},
        {{"s.json", "", "a scene file holds one JSON object", platform::Severity::Error}, platform::LogLevel::Error,
         "s.json: /: a scene file holds one JSON object"},
    };
    std::vector<platform::Diagnostic> all;
    for (const Case& c : cases) {
        all.push_back(c.diagnostic);
    }
    platform::Log log;
    platform::SceneLoader::LogDiagnostics(log, all);
    // Must hold before the loop, which indexes the log by the case number; it also shows that each
    // problem gives exactly one line, in the order given.
    ASSERT_EQ(log.GetLines().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(log.GetLines()[i].level, cases[i].level) << cases[i].text;
        EXPECT_EQ(log.GetLines()[i].text, cases[i].text);
    }
}

// The window follows the scene a load brings in through the factory's hook: it sees the result, files
// included, and the warnings are logged as warnings all the same.
TEST_F(SceneLoads, TheFactorysHookSeesEveryLoadAndWarningsStayWarnings) {
    // The hook writes here by reference, so the loads it watches must happen while this vector is
    // in scope.
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    // Installed before the first LoadScene, yet a.json is absent from the expected list: the hook
    // reports the loads asked for through RequestSceneLoad.
    platform::SceneLoader::InstallSceneFactory(*engine, registry,
                                               [&seen](const std::string& path, const platform::SceneLoadResult& r) {
                                                   // A failed load has no scene and is recorded with an
                                                   // empty file list, which tells it apart from a load
                                                   // that brought in its own file.
                                                   seen.emplace_back(path, r.scene ? r.files : std::vector<std::string>{});
                                               });
    LoadScene(WriteScene("a.json", R"({"objects": [{"name": "A"}]})"));
    // The red component 2 lies outside 0 to 1, which is a warning, so this scene loads; bad.json
    // has a number where the array belongs and does not.
    const std::string next = WriteScene("next.json", R"({"objects": [{"name": "Cam", "components": [
        {"type": "Camera", "backgroundColor": [2, 0, 0]}]}]})");
    const std::string bad = WriteScene("bad.json", R"({"objects": 3})");
    engine->RequestSceneLoad(next);
    Frame();
    engine->RequestSceneLoad(bad);
    Frame();
    EXPECT_EQ(engine->GetScene().GetName(), "next");
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::vector<std::string>>>{{next, {next}}, {bad, {}}}));
    ASSERT_EQ(Lines(platform::LogLevel::Warning).size(), 1u);
    // rfind with position 0 can match at the very start only, so this is a prefix test that leaves
    // the wording of the message open.
    EXPECT_EQ(Lines(platform::LogLevel::Warning)[0].rfind(next + ": /objects/0/components/0/backgroundColor/0: ", 0), 0u)
        << Lines(platform::LogLevel::Warning)[0];
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              (std::vector<std::string>{bad + ": /objects: expected an array of objects, got an integer"}));
}

// The request itself reports nothing here; the failure shows after the frame as an error line,
// with scene "a" still current.
TEST_F(SceneLoads, AFailedLoadKeepsTheCurrentSceneAndSaysWhy) {
    LoadScene(WriteScene("a.json", R"({"objects": [{"name": "A"}]})"));
    const std::string bad = WriteScene("bad.json", R"({"objects": 3})");
    engine->RequestSceneLoad(bad);
    Frame();
    EXPECT_EQ(engine->GetScene().GetName(), "a");
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              (std::vector<std::string>{bad + ": /objects: expected an array of objects, got an integer"}));
}

// The largest double is about 1.8e308, so -1e999 has no finite value. The pointer ends in scale/1,
// the second number of the array.
TEST_F(SceneLoads, ANumberBeyondTheDoubleRangeMidSessionIsLoggedAndTheSessionGoesOn) {
    LoadScene(WriteScene("a.json", R"({"objects": [{"name": "A"}]})"));
    const std::string bad = WriteScene("bad.json", R"({"objects": [{"name": "a", "scale": [1, -1e999, 1]}]})");
    engine->RequestSceneLoad(bad);
    Frame();
    // A further frame shows that the engine still runs and that the error is not logged again.
    Frame();
    EXPECT_EQ(engine->GetScene().GetName(), "a");
    EXPECT_EQ(Lines(platform::LogLevel::Error),
              (std::vector<std::string>{bad + ": /objects/0/scale/1: number -1e999 is beyond the range of a double"}));
}

// Each load of the stage brings another Music and Menu; without matching, ten reloads would leave
// eleven of each.
TEST_F(SceneLoads, ReloadingAStageKeepsOneOfEachSurvivorTheOneAlreadyRunning) {
    const std::string stage = WriteScene("stage.json", R"({"objects": [
        {"name": "Music", "surviveSceneLoads": true},
        {"name": "Menu", "surviveSceneLoads": true, "children": [{"name": "Panel"}]},
        {"name": "Level", "children": [{"name": "Music"}]}]})");
    LoadScene(stage);
    Frame();
    // This has to be the root Music: the one below Level is replaced at each reload, and the
    // reference would then be empty at the end.
    const platform::Ref<platform::SceneObject> music = engine->GetScene().FindObject("Music");
    const platform::Ref<platform::SceneObject> panel = engine->GetScene().FindObject("Panel");
    for (int reload = 0; reload < 10; ++reload) {
        engine->RequestSceneLoad(stage);
        Frame();
    }
    std::vector<std::string> names;
    for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
        // Paths rather than names, since "Music" and "Level/Music" share a name and both belong in
        // the result.
        names.push_back(o->GetPath());
    }
    std::sort(names.begin(), names.end());
    // Only root objects marked to survive are matched: the level's own child "Music" is another object.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Level/Music", "Menu", "Menu/Panel", "Music"}));
    ASSERT_TRUE(music);
    EXPECT_EQ(&music->GetScene(), &engine->GetScene());
    // Panel carries no flag, but it stays the same object because its parent Menu is kept.
    EXPECT_TRUE(panel);
}

// The incoming Ship is not marked to survive, so it is not taken for a second copy of the running
// one, and both stay.
TEST_F(SceneLoads, ASurvivorAndANamesakeThatDoesNotSurviveAreTwoObjects) {
    LoadScene(WriteScene("a.json", R"({"objects": [{"name": "Ship", "surviveSceneLoads": true}]})"));
    const std::string b = WriteScene("b.json", R"({"objects": [{"name": "Ship"}]})");
    Frame();
    engine->RequestSceneLoad(b);
    Frame();
    int ships = 0;
    for (platform::SceneObject* o : engine->GetScene().GetObjects()) {
        ships += o->GetName() == "Ship";
    }
    EXPECT_EQ(ships, 2);
}
