/*
 * Plays input scripts through app::RunScene within the test process and checks what comes of them.
 * Two tests run good scripts, one recording with the scene's keys and one changing scenes, and
 * look at the files and the dump left afterwards. The other two give bad scripts and compare the
 * whole error text, with status 2 and no output folder. Each test works in a temporary folder of
 * its own, and paths in expected messages are built from it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/services/KeyValueStore.h"

using testsupport::ReadBytes;
using testsupport::SettingsDir;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kScene = testsupport::RecorderScene(true);

} // namespace

TEST(RunnerInput, ScriptedKeysRecordFramesTakeAScreenshotAndStoreTheEventLogPath) {
    TempDir dir;
    SettingsDir settings(dir / "settings");
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    // Key 9 starts the recording on frame 2 and stops it on frame 6, which gives 6 - 2 = 4
    // captured frames; key 0 takes the screenshot in between.
    o.inputFile = dir.Write("rec.input", "# start, three frames, a screenshot, stop\n2 key 9\n4 key 0\n6 key 9\n");
    o.frames = 8;
    o.outDir = dir / "out";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();

    std::vector<fs::path> recordings, screenshots;
    for (const auto& e : fs::directory_iterator(dir / "out")) {
        const std::string name = e.path().filename().string();
        // The name carries the date and time of the run, as no clock is pinned here, so only its
        // pattern can be checked.
        if (std::regex_match(name, std::regex(R"(FotaroRecording_\d{8}-\d{6})"))) {
            recordings.push_back(e.path());
        }
    }
    // An ASSERT, since the code below reads recordings[0]; the same goes for the screenshots.
    ASSERT_EQ(recordings.size(), 1u);
    for (const auto& e : fs::directory_iterator(dir / "out/FotaroScreenshots")) {
        screenshots.push_back(e.path());
    }
    ASSERT_EQ(screenshots.size(), 1u);
    EXPECT_TRUE(std::regex_match(screenshots[0].filename().string(), std::regex(R"(Screenshot_\d{8}-\d{6}-\d+\.png)")));

    const std::string folder = recordings[0].filename().string();
    // The event log and the sound carry the same stamp as their folder, so it is cut from the
    // folder's name to build the expected names.
    const std::string stamp = folder.substr(std::string("FotaroRecording_").size());
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(recordings[0])) {
        files.push_back(e.path().filename().string());
    }
    // A directory is listed in no fixed order. Once sorted, "AudioData_" comes before "Audio_",
    // because 'D' is less than '_' in ASCII.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"AudioData_" + stamp + ".txt", "Audio_" + stamp + ".wav", "Cap_00000000.png",
                                               "Cap_00000001.png", "Cap_00000002.png", "Cap_00000003.png"}));
    const std::string log = ReadBytes(recordings[0] / ("AudioData_" + stamp + ".txt"));
    // The log must end with exactly these two lines and no newline after them. The time is 4
    // frames at 30 per second: 4 / 30 = 0.1333333.
    EXPECT_EQ(log.substr(log.rfind("4,END")), "4,END,0.1333333\n4,SAVEPATH," + folder);
    EXPECT_NE(err.str().find("info: Recording finished - 4 frames saved to: " + folder), std::string::npos);

    // The key is in the settings file, for the next run to find.
    EXPECT_EQ(platform::KeyValueStore(dir / "settings/settings.txt").Get("FotaroRecordedAudioDataPath"),
              folder + "/AudioData_" + stamp + ".txt");
}

TEST(RunnerInput, ScriptedSceneLoadsSwitchScenesDuringTheRun) {
    TempDir dir;
    app::RunOptions o;
    // "InA" should go with its scene, while "Keeper" should live on into the next one.
    o.scene = dir.Write("a.json", R"({"objects": [{"name": "InA"}, {"name": "Keeper", "surviveSceneLoads": true}]})");
    dir.Write("levels/b.json", R"({"objects": [{"name": "InB"}]})");
    // The path is taken from the script's folder: in/../levels/b.json is levels/b.json. The script
    // lies in a subfolder so that a path taken from the scene's folder would miss the file.
    o.inputFile = dir.Write("in/script.input", "2 load ../levels/b.json\n");
    // The load is on frame 2 and takes effect after it, so a third frame is needed for the dump to
    // show the new scene.
    o.frames = 3;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    const std::string dump = ReadBytes(dir / "dump.json");
    EXPECT_NE(dump.find("\"InB\""), std::string::npos);
    EXPECT_NE(dump.find("\"Keeper\""), std::string::npos);
    EXPECT_EQ(dump.find("\"InA\""), std::string::npos);
}

TEST(RunnerInput, ABadScriptStopsTheRunBeforeAnythingIsWritten) {
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    // The first line is good, and the exact text expected below shows that only the second is
    // reported.
    o.inputFile = dir.Write("bad.input", "1 key 9\n2 hold 9\n");
    o.outDir = dir / "out";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    EXPECT_EQ(err.str(), o.inputFile + ":2: unknown command \"hold\" (expected key, load, call, press, release, axis, "
                                       "pointer, touch, keydown, keyup, mouse, pad or dt)\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

// The lines that read are checked against the scenes even when other lines did not: bad lines first, in file
// order, then what the scenes say about the rest, all in one run.
TEST(RunnerInput, BadLinesAndWhatTheScenesSayAboutTheRestComeAtOnce) {
    TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    o.inputFile = dir.Write("bad.input", "5 lod other.json\n"
                                         "6 key spcae\n"
                                         "8 call Fotaro.TakeScreenshott Recorder\n"
                                         "9 call Fotaro.TakeScreenshot Nobody\n"
                                         "10 call Nope.Op Recorder\n"
                                         "11 load missing.json\n"
                                         "13 axis move 1\n"
                                         "14 dt 0\n");
    o.outDir = dir / "out";
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    const std::string at = o.inputFile + ":";
    EXPECT_EQ(err.str(),
              at + "1: unknown command \"lod\" (expected key, load, call, press, release, axis, pointer, touch, "
                   "keydown, keyup, mouse, pad or dt); did you mean load?\n" +
                  at + "2: unknown key name \"spcae\"; did you mean space?\n" +
                  at + "8: \"dt\" needs a frame length in seconds, greater than 0\n" +
                  at + "3: Fotaro has no operation \"TakeScreenshott\" that scripts may call; did you mean "
                       "TakeScreenshot?\n" +
                  at + "4: no object \"Nobody\" in the scene at frame 9\n" +
                  at + "5: unknown type \"Nope\"\n" +
                  at + "6: " + (dir / "missing.json") + ": /: cannot open the scene file\n" +
                  at + "7: \"move\" is a 2D axis: give X Y\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}
