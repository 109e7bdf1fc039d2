// Scene, capture and music actions through the runner, and `check` of bad parameters of every group.
#include "ActionRig.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Runner.h"
#include "platform/audio/MusicPlayer.h"
#include "../../support/TempDir.h"

using namespace actiontest;
using namespace platform;

TEST(SceneActions, QuitEndsTheRunAfterItsFrameAndTheCaptureToolTakesAScreenshot) {
    testsupport::TempDir dir;
    const std::string scene = dir.Write("scene.json", R"({"display": {"width": 8, "height": 8}, "objects": [
      {"name": "Tool", "components": [{"type": "Fotaro"}]},
      {"name": "Flow", "components": [{"type": "StateMachine", "name": "M", "states": [
        {"name": "S", "actions": [{"type": "Wait", "seconds": 0.05, "finishEvent": "SHOOT"}],
         "transitions": {"SHOOT": "Shoot"}},
        {"name": "Shoot", "actions": [{"type": "TakeScreenshot"}, {"type": "Quit"}]}]}]}]})");
    app::RunOptions o;
    o.scene = scene;
    o.frames = 100;
    o.dt = 0.02f;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    std::ifstream dump(o.dumpFile);
    const json d = json::parse(dump);
    EXPECT_EQ(d["frame"], 4);  // shot and quit in frame 4, of 100
    int shots = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "out/FotaroScreenshots")) {
        shots += e.path().extension() == ".png";
    }
    EXPECT_EQ(shots, 1);
}

TEST(SceneActions, MusicActionsDriveTheSharedPlayer) {
    Rig r("[" + Machine("A", R"([{"name": "S", "actions": [{"type": "PauseMusic", "fade": 0}]}])") + "]");
    r.Run(1);
    EXPECT_EQ(MusicPlayer::Shared(r.engine).GetState(), MusicState::Stopped);
}

TEST(StandardActionsFile, CheckListsEveryBadParameterWithItsPointer) {
    Rig r;
    auto loaded = SceneLoader::LoadText(r.engine, r.registry, R"({"objects": [{"name": "A", "components": [
      {"type": "StateMachine", "name": "M", "variables": {"i": {"type": "int"}, "f": {"type": "float"}},
       "states": [{"name": "S", "actions": [
         {"type": "Wait", "seconds": "long", "finishEvent": 3},
         {"type": "SendEvent", "target": "Everyone", "sendEvent": "X"},
         {"type": "SetFloat", "variable": {"var": "i"}, "value": 1},
         {"type": "SetInt", "value": 2},
         {"type": "StringFormat", "format": "Score: {score}", "storeResult": {"var": "f"}},
         {"type": "EnableBehaviour", "behaviour": "Nothing"},
         {"type": "SetPosition", "space": "Sideways", "speed": 2},
         {"type": "LoadScene"}]}]}]}]})",
                                        "s.json", ".");
    ASSERT_FALSE(loaded.scene);
    std::string e;
    for (const auto& d : loaded.diagnostics) e += d.ToString() + "\n";
    const std::string a = "s.json: /objects/0/components/0/states/0/actions/";
    for (const std::string& expected : {
             a + "0/seconds: expected a number, got a string",
             a + "0/finishEvent: expected an event name or null, got an integer",
             a + "1/target: unknown value \"Everyone\", expected Self | Machine | ObjectChildren",
             a + "2/variable/var: variable \"i\" is of kind int, expected float",
             a + "3/variable: SetInt: required parameter \"variable\" is not set",
             a + "4/format: bad placeholder \"{score}\": expected {N}, {N:F<decimals>} or {N:D<digits>}",
             a + "4/storeResult/var: variable \"f\" is of kind float, expected string",
             a + "5/behaviour: unknown behaviour type \"Nothing\"",
             a + "6/space: unknown value \"Sideways\", expected World | Local",
             a + "6/speed: unknown parameter \"speed\" of SetPosition",
             a + "7/scene: LoadScene: required parameter \"scene\" is not set",
         }) {
        EXPECT_NE(e.find(expected), std::string::npos) << "missing: " << expected << "\n" << e;
    }
    EXPECT_EQ(loaded.diagnostics.size(), 11u) << e;
}
