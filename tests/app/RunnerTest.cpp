#include "app/Runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/TempDir.h"
#include "platform/render/PngFile.h"

using testsupport::TempDir;

namespace {

void WriteSolidPng(const std::string& path, int w, int h, platform::Rgba8 color) {
    platform::Image img(w, h, color);
    ASSERT_EQ(platform::PngFile::Write(path, img), "");
}

} // namespace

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
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    platform::Image frame;
    ASSERT_EQ(platform::PngFile::Read(dir / "out/final.png", frame), "");
    ASSERT_EQ(frame.GetWidth(), 16);
    // The view is 0.5 world units tall over 16 pixels: a 4-pixel sprite at 32 ppu spans 4 screen pixels.
    int red = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            red += frame.At(x, y) == platform::Rgba8{255, 0, 0, 255};
        }
    }
    EXPECT_EQ(red, 16);
    EXPECT_EQ(frame.At(6, 6), (platform::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(9, 9), (platform::Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(frame.At(5, 5), (platform::Rgba8{0, 0, 0, 255}));
}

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
    EXPECT_NE(e.find(scene + ": /objects/0/components/0/orthographic: expected true or false"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/0/components/0/depht: unknown field \"depht\" of Camera"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/1/position: expected an array of 3 numbers"), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/1/components/0/type: unknown component type \"Nope\""), std::string::npos) << e;
    EXPECT_NE(e.find("/objects/2/components/0/sprite: asset file \"missing.png\" not found"), std::string::npos) << e;
    EXPECT_NE(e.find("5 problems found"), std::string::npos) << e;

    app::RunOptions o;
    o.scene = scene;
    o.outDir = dir / "out";
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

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
    EXPECT_NE(dump.dump().find("\"activeState\":\"Thanks\""), std::string::npos);

    o.inputFile = dir.Write("bad.input", "3 call bakReplayKit.Nope Menu\n4 call Nothing.ShareIt Menu\n5 call ShareIt\n");
    std::ostringstream err2;
    EXPECT_EQ(app::RunScene(o, out, err2), 2);
    EXPECT_NE(err2.str().find("bad.input:3: \"call\" needs Type.Operation and an object"), std::string::npos) << err2.str();
    o.inputFile = dir.Write("bad2.input", "3 call bakReplayKit.Nope Menu\n4 call Nothing.ShareIt Menu\n");
    std::ostringstream err3;
    EXPECT_EQ(app::RunScene(o, out, err3), 2);
    EXPECT_NE(err3.str().find("bad2.input:1: bakReplayKit has no operation \"Nope\""), std::string::npos) << err3.str();
    EXPECT_NE(err3.str().find("bad2.input:2: unknown type \"Nothing\""), std::string::npos) << err3.str();
}
