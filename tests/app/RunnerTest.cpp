/*
 * Runs the scene runner end to end against small scenes written into a temporary directory, then
 * judges it by exit status, text streams and files on disk. Scenes go through app::CheckScene,
 * which reports problems, or through app::RunScene, which plays frames and leaves a picture or a
 * JSON dump to be read back. Status 0 stands for an accepted scene, even one with warnings, and 2
 * for a rejected scene or input script. Paths inside scenes are relative, so each test keeps its
 * assets and scripts beside the scene file.
 */
#include "app/Runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "platform/render/PngFile.h"

using testsupport::TempDir;

namespace {

// Returns void because gtest's ASSERT macros need a void function. A failed assertion leaves only
// this helper, so the calling test still goes on to its next line.
void WriteSolidPng(const std::string& path, int w, int h, platform::Rgba8 color) {
    platform::Image img(w, h, color);
    ASSERT_EQ(platform::PngFile::Write(path, img).GetMessage(), "");
}

} // namespace

// The picture follows from the numbers in the scene: 16 pixels over 0.5 units is 32 pixels per
// unit, the same as the sprite's pixelsPerUnit, so one texture pixel covers one screen pixel.
// Changing the display height, orthographicSize or pixelsPerUnit alone breaks that match and the
// expected count.
TEST(Runner, RendersASpriteAndWritesTheFinalFrame) {
    TempDir dir;
    WriteSolidPng(dir / "red.png", 4, 4, {255, 0, 0, 255});
    const std::string scene = dir.Write("scene.json", R"({
        "display": {"width": 16, "height": 16},
        "objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 0.25}]},
          {"name": "Box", "components": [{"type": "SpriteRenderer", "sprite": {"texture": "red.png", "pixelsPerUnit": 32}}]}
        ]})");
    app::RunOptions o;
    o.scene = scene;
    o.frames = 2;
    o.outDir = dir / "out";
    std::ostringstream out, err;
    // An ASSERT, since without a finished run there is no final.png to read below; the captured
    // error stream becomes the failure text.
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    platform::Image frame;
    ASSERT_EQ(platform::PngFile::Read(dir / "out/final.png").MoveTo(frame).GetMessage(), "");
    ASSERT_EQ(frame.GetWidth(), 16);
    // The view is 0.5 world units tall over 16 pixels: a 4-pixel sprite at 32 ppu spans 4 screen pixels.
    int red = 0;
    // Each comparison yields a bool that adds 0 or 1, so only exact, fully opaque red counts and a
    // blended edge pixel would lower the sum.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            red += frame.At(x, y) == platform::Rgba8{255, 0, 0, 255};
        }
    }
    // The count fixes the area at 4 by 4 pixels, and the probes fix the place. A sprite centred on
    // a 16-pixel frame covers 6 to 9 on both axes, so (6, 6) and (9, 9) are its opposite corners,
    // while (5, 5) is already the opaque black background.
    EXPECT_EQ(red, 16);
    EXPECT_EQ(frame.At(6, 6), (platform::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(9, 9), (platform::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(5, 5), (platform::Rgba8{0, 0, 0, 255}));
}

// One scene carries five separate mistakes spread over three objects, which proves that checking
// goes on after the first. The misspelt "depht" has to stay, as the unknown-field message depends
// on it.
TEST(Runner, CheckListsEveryProblemWithItsPointer) {
    TempDir dir;
    const std::string scene = dir.Write("bad.json", R"({
        "objects": [
          {"name": "A", "components": [{"type": "Camera", "orthographic": 3, "depht": 1}]},
          {"name": "B", "position": [1, 2], "components": [{"type": "Nope"}]},
          {"name": "C", "components": [{"type": "SpriteRenderer", "sprite": "missing.png"}]}
        ]})");
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string e = err.str();
    // Only this search includes the scene path in front of the pointer; the ones below start at
    // the pointer.
    EXPECT_NE(e.find(scene + ": /objects/0/components/0/orthographic: expected true or false"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/0/components/0/depht: unknown field \"depht\" of Camera"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/1/position: expected an array of 3 numbers"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/1/components/0/type: unknown component type \"Nope\""), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/2/components/0/sprite: asset file \"missing.png\" not found"), std::string::npos) << e;
    // The total guards against extra reports, which the substring searches above would let
    // through.
    EXPECT_NE(e.find("5 problems found"), std::string::npos) << e;

    // Running the same scene must fail with the same status, and before the output directory is
    // created.
    app::RunOptions o;
    o.scene = scene;
    o.outDir = dir / "out";
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

// The scripted call at frame 3 is answered by ShareSimulation two frames later, about frame 5, so
// the 8 frames leave room for the "shared" event to move the machine from Waiting to Thanks. With
// too few frames the dump would still show Waiting.
TEST(Runner, InputScriptsCallPublicOperations) {
    TempDir dir;
    const std::string scene = dir.Write("share.json", R"({
        "objects": [
          {"name": "Menu", "components": [
            {"type": "StateMachine", "name": "Menu", "events": ["shared"], "states": [
              {"name": "Waiting", "transitions": {"shared": "Thanks"}}, {"name": "Thanks"}]},
            {"type": "bakReplayKit", "StateMachineToReceiveEvent": "Menu"},
            {"type": "ShareSimulation", "destinations": ["mail"], "answerAfterFrames": 2}]}
        ]})");
    app::RunOptions o;
    o.scene = scene;
    o.frames = 8;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    o.inputFile = dir.Write("share.input", "3 call bakReplayKit.ShareIt Menu\n");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    std::ifstream in(o.dumpFile);
    const auto dump = nlohmann::json::parse(in);
    // dump() without an indent writes no spaces, so the searched text must have none after the
    // colon either.
    EXPECT_NE(dump.dump().find("\"activeState\":\"Thanks\""), std::string::npos);

    o.inputFile = dir.Write("bad.input", "3 call bakReplayKit.Nope Menu\n4 call Nothing.ShareIt Menu\n5 call ShareIt\n");
    std::ostringstream err2;
    EXPECT_EQ(app::RunScene(o, out, err2), 2);
    EXPECT_NE(err2.str().find("bad.input:3: \"call\" needs Type.Operation and an object"), std::string::npos) << err2.str();
    // Here both lines are well formed and only their names are wrong, so the complaints are about
    // the operation and the type.
    o.inputFile = dir.Write("bad2.input", "3 call bakReplayKit.Nope Menu\n4 call Nothing.ShareIt Menu\n");
    std::ostringstream err3;
    EXPECT_EQ(app::RunScene(o, out, err3), 2);
    EXPECT_NE(err3.str().find("bad2.input:1: bakReplayKit has no operation \"Nope\""), std::string::npos) << err3.str();
    EXPECT_NE(err3.str().find("bad2.input:2: unknown type \"Nothing\""), std::string::npos) << err3.str();
}

// Required parameters whose runtime has a defined behaviour when they are unset are warnings: `check` lists
// them and exits 0, `run` logs them and runs. The others stay errors.
TEST(Runner, RequiredParametersWithADefinedFallbackAreWarnings) {
    // The lambda builds one scene for both halves of the test. extraActions lands after the eighth
    // action of the state "Unused", so it must be empty or begin with a comma, and its actions get
    // indices 8 and up. No transition leads to "Unused", so its actions are checked without being
    // run.
    TempDir dir;
    const auto sceneWith = [](const std::string& extraActions) {
        return R"({"objects": [
          {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true}]},
          {"name": "D", "components": [{"type": "StateMachine", "states": [
            {"name": "Anim", "actions": [{"type": "CameraAnimateToPerspective", "camera": null, "duration": 0,
                                          "transitionDoneEvent": "DONE"}],
             "transitions": {"DONE": "Done"}},
            {"name": "Done"},
            {"name": "Unused", "actions": [
              {"type": "CameraOrthoTrackTargets", "targets": []},
              {"type": "CutToCamera2"},
              {"type": "GetTransformDistance"},
              {"type": "Physics2dIgnoreCollision", "collider2": null},
              {"type": "AddFsmFloat", "variableName": "x", "addValue": null},
              {"type": "ApplicationOpenUrl", "url": null},
              {"type": "TweenMoveUpdate2", "sceneNode": null},
              {"type": "TweenRotateUpdate2", "sceneNode": null})" +
               extraActions + "]}]}]}]}";
    };
    const std::string scene = dir.Write("warn.json", sceneWith(""));
    const std::string a = scene + ": /objects/1/components/0/states/";
    // Compared as a whole, so the order counts too: by state, then action, then parameter. A
    // missing key, a null and an empty array are all treated as unset; GetTransformDistance, with
    // no keys, gives three of the 13 lines.
    const std::string expected =
        a + "0/actions/0/camera: warning: CameraAnimateToPerspective: required parameter \"camera\" is not set; the "
            "main camera is animated\n" +
        a + "2/actions/0/targets: warning: CameraOrthoTrackTargets: required parameter \"targets\" is not set; with "
            "no target the camera is left unchanged\n" +
        a + "2/actions/1/camera: warning: CutToCamera2: required parameter \"camera\" is not set; the action logs "
            "the error \"Missing sceneNode!\" and stays unfinished\n" +
        a + "2/actions/2/sceneNode: warning: GetTransformDistance: required parameter \"sceneNode\" is not set; "
            "nothing is measured or written\n" +
        a + "2/actions/2/target: warning: GetTransformDistance: required parameter \"target\" is not set; nothing "
            "is measured or written\n" +
        a + "2/actions/2/storeResult: warning: GetTransformDistance: required parameter \"storeResult\" is not "
            "set; nothing is measured or written\n" +
        a + "2/actions/3/collider1: warning: Physics2dIgnoreCollision: required parameter \"collider1\" is not "
            "set; the action changes nothing and finishes\n" +
        a + "2/actions/3/collider2: warning: Physics2dIgnoreCollision: required parameter \"collider2\" is not "
            "set; the action changes nothing and finishes\n" +
        a + "2/actions/4/sceneNode: warning: AddFsmFloat: required parameter \"sceneNode\" is not set; nothing "
            "is added\n" +
        a + "2/actions/4/addValue: warning: AddFsmFloat: required parameter \"addValue\" is not set; nothing is "
            "added\n" +
        a + "2/actions/5/url: warning: ApplicationOpenUrl: required parameter \"url\" is not set; the empty "
            "address is passed on\n" +
        a + "2/actions/6/sceneNode: warning: TweenMoveUpdate2: required parameter \"sceneNode\" is not set; the "
            "action finishes at entry and moves nothing\n" +
        a + "2/actions/7/sceneNode: warning: TweenRotateUpdate2: required parameter \"sceneNode\" is not set; "
            "the action finishes at entry and turns nothing\n";
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), expected);
    EXPECT_EQ(out.str(), scene + ": ok (13 warnings)\n");

    // The run takes the fallbacks: the main camera animated, the machine moved on.
    const app::RunOptions o = testsupport::OneFrameRun(scene, dir.Path());
    std::ostringstream runOut, runErr;
    ASSERT_EQ(app::RunScene(o, runOut, runErr), 0) << runErr.str();
    // rfind with position 0 can match only at the start, so this is a prefix test. The run puts
    // "warning: " before the scene path, whereas the check puts it after the pointer.
    EXPECT_EQ(runErr.str().rfind("warning: " + a + "0/actions/0/camera: CameraAnimateToPerspective: required", 0),
              0u)
        << runErr.str();
    // Reaching Done shows that the animation with a null camera and duration 0 finished and sent
    // DONE. The file is read through o.dumpFile, so OneFrameRun has to set it.
    std::ifstream in(o.dumpFile);
    EXPECT_NE(nlohmann::json::parse(in).dump().find("\"activeState\":\"Done\""), std::string::npos);

    // Without a rule for the unset case, a required parameter is still an error.
    const std::string bad = dir.Write("bad.json", sceneWith(R"(, {"type": "ScreenTo3dPlanePoint"},
              {"type": "AnalyticsSendTransaction", "productId": null})"));
    std::ostringstream badOut, badErr;
    EXPECT_EQ(app::CheckScene(bad, badOut, badErr), 2);
    const std::string b = bad + ": /objects/1/components/0/states/2/actions/";
    // The closing newline matters: an error ends after "is not set", with no "warning:" before it
    // and no fallback described after it.
    EXPECT_NE(badErr.str().find(b + "8/worldPointResult: ScreenTo3dPlanePoint: required parameter "
                                    "\"worldPointResult\" is not set\n"),
              std::string::npos)
        << badErr.str();
    EXPECT_NE(badErr.str().find(b + "9/productId: AnalyticsSendTransaction: required parameter \"productId\" is "
                                    "not set\n"),
              std::string::npos)
        << badErr.str();
    // Errors and warnings are counted apart: the two appended actions give the 2 problems, and the
    // 13 warnings of the shared scene remain.
    EXPECT_NE(badErr.str().find("2 problems found, and 13 warnings\n"), std::string::npos) << badErr.str();
    EXPECT_TRUE(badOut.str().empty());
}
