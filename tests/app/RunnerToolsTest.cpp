// The runner's checks and options around a run: --display over scene loads, the input script checked up
// front, --strict, and check's warnings and hints.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/render/PngFile.h"

using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// extraObjects is pasted directly after the camera object, so it must be empty or start with a
// comma. The camera is /objects/0, which makes the first extra object /objects/1 in expected
// messages.
std::string SceneWithDisplay(int w, int h, const std::string& extraObjects = "") {
    return R"({"display": {"width": )" + std::to_string(w) + R"(, "height": )" + std::to_string(h) + R"(},
        "objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "orthographic": true}]})" +
           extraObjects + "]}";
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read it still returns the image's size, so the caller's comparison runs as well.
std::pair<int, int> ImageSize(const std::string& file) {
    platform::Image image;
    EXPECT_EQ(platform::PngFile::Read(file).MoveTo(image).GetMessage(), "") << file;
    return {image.GetWidth(), image.GetHeight()};
}

} // namespace

// The option's 8 by 6 differs from both scenes' sizes, 32 by 18 and 16 by 16, so a size taken from
// either scene shows up at once. The script loads the second scene at frame 1, which puts frames
// on both sides of the load.
TEST(RunnerTools, DisplayOptionHoldsOverSceneLoads) {
    TempDir dir;
    dir.Write("second.json", SceneWithDisplay(16, 16));
    app::RunOptions o;
    o.scene = dir.Write("first.json", SceneWithDisplay(32, 18));
    o.inputFile = dir.Write("load.input", "1 load second.json\n");
    o.frames = 3;
    o.display = std::make_pair(8, 6);
    o.saveFrames = true;
    o.outDir = dir / "out";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    for (const char* file : {"frames/frame_00001.png", "frames/frame_00002.png", "frames/frame_00003.png", "final.png"}) {
        EXPECT_EQ(ImageSize(dir / ("out/" + std::string(file))), std::make_pair(8, 6)) << file;
    }
    // Without the option the loaded scene's own size applies.
    o.display.reset();
    // Writes into the same output directory, so the files checked next replace those of the first
    // run.
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    // Frame 1 keeps the first scene's size although the load is scripted for frame 1, so the new
    // scene shows only in later pictures, such as the final one.
    EXPECT_EQ(ImageSize(dir / "out/frames/frame_00001.png"), std::make_pair(32, 18));
    EXPECT_EQ(ImageSize(dir / "out/final.png"), std::make_pair(16, 16));
}

// Script lines are checked against the scene expected at their frame, following loads and the
// objects that survive them. First a valid script has to run, then a script with seven faulty
// lines has to be refused as a whole.
TEST(RunnerTools, InputScriptLoadsAndCallObjectsAreCheckedBeforeTheRun) {
    TempDir dir;
    // Menu and Intro both carry bakReplayKit, but only Menu has surviveSceneLoads, so after a load
    // a call to Intro fails for want of the object, not the component.
    const std::string menu = R"(, {"name": "Menu", "surviveSceneLoads": true, "components": [
        {"type": "bakReplayKit"}, {"type": "ShareSimulation"}]},
        {"name": "Intro", "components": [{"type": "bakReplayKit"}]})";
    // Boss exists only in this scene and has no components, which serves two cases: absent before
    // the load, and present without the called type after it.
    dir.Write("second.json", SceneWithDisplay(8, 6, R"(, {"name": "Boss"})"));
    dir.Write("broken.json", SceneWithDisplay(8, 6, R"(, {"name": "X", "components": [{"type": "Nope"}]})"));
    app::RunOptions o;
    o.scene = dir.Write("first.json", SceneWithDisplay(8, 6, menu));
    o.frames = 2;
    o.outDir = dir / "out";
    // Every line fine: Menu survives into the second scene, Boss is there after the load.
    o.inputFile = dir.Write("good.input", "1 call bakReplayKit.ShareIt Menu\n2 load second.json\n"
                                          "3 call bakReplayKit.ShareIt Menu\n");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    // The good run created this directory; it has to go, or the final check that the refused run
    // wrote nothing would fail.
    fs::remove_all(dir / "out");

    // The lines are not in frame order, and messages use both numbers: the third line is reported
    // as ":3" but "at frame 2". Frames 30 and 31 lie far beyond the 2 frames of the run, yet their
    // loads are still checked. The fourth line is the one valid entry, and the lines after it
    // depend on its load.
    o.inputFile = dir.Write("bad.input",
                            "30 load nowhere.json\n"
                            "31 load broken.json\n"
                            "2 call bakReplayKit.ShareIt Boss\n"  // Boss only comes with the load of frame 5
                            "5 load second.json\n"
                            "5 call bakReplayKit.ShareIt Menuu\n"
                            "6 call bakReplayKit.ShareIt Boss\n"  // Boss has no bakReplayKit
                            "7 call bakReplayKit.ShareIt Intro\n" // Intro did not survive the load
                            "8 call bakReplayKit.Shareit Menu\n");
    std::ostringstream err2;
    EXPECT_EQ(app::RunScene(o, out, err2), 2);
    const std::string e = err2.str();
    const std::string script = dir / "bad.input";
    for (const std::string& expected : std::vector<std::string>{
             script + ":1: " + (dir.Path() / "nowhere.json").string() + ": /: cannot open the scene file",
             script + ":2: " + (dir.Path() / "broken.json").string() +
                 ": /objects/1/components/0/type: unknown component type \"Nope\"",
             script + ":3: no object \"Boss\" in the scene at frame 2",
             script + ":5: no object \"Menuu\" in the scene at frame 5; did you mean Menu?",
             script + ":6: object \"Boss\" has no bakReplayKit",
             script + ":7: no object \"Intro\" in the scene at frame 7",
             script + ":8: bakReplayKit has no operation \"Shareit\" that scripts may call; did you mean ShareIt?",
         }) {
        // The added newline ties each message to the end of its line, so those listed without a
        // suggestion, such as the one for Intro, must not carry one.
        EXPECT_NE(e.find(expected + "\n"), std::string::npos) << expected << "\n---\n" << e;
    }
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// Strict mode changes the exit status, not the run. The camera "owner" refers to Director, which
// has only a StateMachine, so the action logs its error while the scene itself is still accepted.
TEST(RunnerTools, StrictExitsWithOneWhenAnErrorLineWasLogged) {
    TempDir dir;
    // CutToCamera2 on an object without a camera logs "Missing camera!" as an error at entry.
    const std::string machine = R"(, {"name": "Director", "components": [{"type": "StateMachine", "name": "Cuts",
        "states": [{"name": "Cut", "actions": [{"type": "CutToCamera2", "camera": "owner"}]}]}]})";
    app::RunOptions o;
    o.frames = 2;
    o.outDir = dir / "out";
    struct Case {
        std::string scene;
        bool strict;
        int status;
    };
    // The three cases separate the two conditions: a logged error alone gives 0, strict alone
    // gives 0, and only both together give 1.
    for (const Case& c : {Case{machine, false, 0}, Case{machine, true, 1}, Case{"", true, 0}}) {
        o.scene = dir.Write("scene.json", SceneWithDisplay(8, 6, c.scene));
        o.strict = c.strict;
        std::ostringstream out, err;
        EXPECT_EQ(app::RunScene(o, out, err), c.status) << err.str();
        // Checks both directions: the strict message must appear when the status is 1 and be
        // absent otherwise.
        EXPECT_EQ(err.str().find("error line was logged (--strict)") != std::string::npos, c.status == 1) << err.str();
        EXPECT_TRUE(fs::exists(dir / "out/final.png"));  // the run itself went to its end
    }
}

// The limits themselves are accepted: the 0 in the camera colour and the three 1s in the text
// colour raise nothing. That leaves 128, 255 and -0.5, hence 3 warnings and status 0.
TEST(RunnerTools, CheckWarnsAboutColoursOutsideZeroToOneAndStillAccepts) {
    TempDir dir;
    const std::string scene = dir.Write("colours.json", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "backgroundColor": [0, 128, 255]}]},
        {"name": "Hud", "components": [{"type": "UIText", "color": [1, 1, 1, -0.5]}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), scene + ": ok (3 warnings)\n");
    const std::string suffix = " is outside 0 to 1 (components run from 0 to 1, not 0 to 255)\n";
    // The pointer ends with the index of the component inside the colour array, so -0.5, the
    // fourth value, is reported at /color/3. Equality on the whole text also rules out further
    // lines.
    EXPECT_EQ(err.str(), scene + ": /objects/0/components/0/backgroundColor/1: warning: colour component 128" + suffix +
                             scene + ": /objects/0/components/0/backgroundColor/2: warning: colour component 255" +
                             suffix + scene + ": /objects/1/components/0/color/3: warning: colour component -0.5" +
                             suffix);
}

// Suggestions come from the list that fits the place: component types, fields of that component,
// allowed values, action types or parameters of that action. An unknown action does not stop the
// check, since the misspelt parameter of the next action is reported too.
TEST(RunnerTools, CheckNamesTheNearestRegisteredName) {
    TempDir dir;
    const std::string scene = dir.Write("typos.json", R"({"objects": [
        {"name": "A", "components": [{"type": "SpriteRender"}, {"type": "Camera", "orthographicSise": 2},
                                     {"type": "Nothing"}, {"type": "PixelPerfectCamera", "fitType": "retro"}]},
        {"name": "B", "components": [{"type": "StateMachine", "states": [{"name": "S", "actions": [
            {"type": "TweenMoveUpdate", "sceneNode": "owner"},
            {"type": "TweenMoveUpdate2", "sceneNode": "owner", "orientToPat": false}]}]}]}]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string e = err.str();
    // The action entries leave out the front of their pointers, which a substring search allows.
    // Each text ends in a newline, and for "Nothing" that is what proves no suggestion follows.
    // "retro" differs from Retro only in case, so values are matched case-sensitively but still
    // get a hint.
    for (const std::string& expected : std::vector<std::string>{
             "/objects/0/components/0/type: unknown component type \"SpriteRender\"; did you mean SpriteRenderer?\n",
             "/objects/0/components/1/orthographicSise: unknown field \"orthographicSise\" of Camera; did you mean "
             "orthographicSize?\n",
             "/objects/0/components/2/type: unknown component type \"Nothing\"\n",  // nothing close: no hint
             "/objects/0/components/3/fitType: unknown value \"retro\", expected Retro | Smooth; did you mean Retro?\n",
             "/actions/0/type: unknown action \"TweenMoveUpdate\"; did you mean TweenMoveUpdate2?\n",
             "/actions/1/orientToPat: unknown parameter \"orientToPat\" of TweenMoveUpdate2; did you mean "
             "orientToPath?\n",
         }) {
        EXPECT_NE(e.find(expected), std::string::npos) << expected << "\n---\n" << e;
    }
}
