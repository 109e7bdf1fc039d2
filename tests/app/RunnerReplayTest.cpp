// Recording a run's input and playing it again: the replay gives the same files byte for byte, a frame range
// of it can be recorded by the capture tool with its sound, and a pinned clock makes the names repeat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "platform/audio/WavFile.h"

using testsupport::ReadBytes;
using testsupport::SettingsDir;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

// Every file under `folder` by its relative path, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            files[fs::relative(e.path(), folder).generic_string()] = ReadBytes(e.path());
        }
    }
    return files;
}

// A ship that the "move" axis and "fire" button steer by the frame time, a pointer machine, and the capture
// tool; a second scene to load.
const char* const kScene = R"({
  "display": {"width": 32, "height": 24},
  "objects": [
    {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 0.375,
                     "backgroundColor": [0.1, 0.2, 0.3]}]},
    {"name": "Recorder", "components": [{"type": "Fotaro", "recordAudioEvents": true}]},
    {"name": "Ship", "components": [
      {"type": "SpriteRenderer", "sprite": "star.png"},
      {"type": "StateMachine", "name": "Pilot",
       "variables": {"move": {"type": "vector2"}, "h": {"type": "float"}, "shots": {"type": "float"},
                     "screen": {"type": "vector2"}, "down": {"type": "bool"}},
       "states": [{"name": "Fly", "actions": [
         {"type": "GetAxis", "store": {"var": "h"}},
         {"type": "GetAxis2D", "storeVector": {"var": "move"}},
         {"type": "GetPointer", "storeScreenPosition": {"var": "screen"}, "storeIsDown": {"var": "down"}},
         {"type": "Translate", "offset": [0.5, 0.25, 0], "perSecond": true, "everyFrame": true},
         {"type": "AddFloat", "variable": {"var": "shots"}, "add": 1, "perSecond": true, "everyFrame": true}]}]}]}
  ]})";

// Every kind of input: keys tapped and held, map buttons and axes, a controller, the mouse, the pointer, a
// touch, a call, a load, and frame times that change.
const char* const kSession = R"(1 dt 0.02
2 keydown right
3 key 9
4 press fire
4 axis horizontal 0.5
5 pad 3 south down
5 pad 3 left x -0.75
6 mouse left down
6 pointer 3.5 7.25
7 mouse left up
7 touch down 10 12
8 touch move 14 9
8 dt 0.0125
9 touch up 14 9
9 release fire
9 pad 3 removed
10 keyup right
10 call Fotaro.TakeScreenshot Recorder
11 dt 0.03
12 key 9
13 load next.json
)";

struct Session {
    TempDir dir;
    SettingsDir settings{dir / "settings"};
    Session() {
        fs::copy_file(SHMUP_SOURCE_DIR "/scenes/demo/art/star.png", dir / "star.png");
        dir.Write("scene.json", kScene);
        dir.Write("next.json", R"({"display": {"width": 32, "height": 24}, "objects": [
            {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "orthographic": true}]}]})");
        dir.Write("session.input", kSession);
    }
    app::RunOptions Options(const std::string& name) const {
        app::RunOptions o;
        o.scene = dir / "scene.json";
        o.frames = 16;
        o.outDir = dir / name;
        o.dumpFile = dir / (name + ".json");
        o.saveFrames = true;
        o.clock = "2017-12-18T00:39:12";
        o.logLevel = platform::LogLevel::Warning;
        return o;
    }
    int Run(const app::RunOptions& o) const {
        std::ostringstream out, err;
        const int status = app::RunScene(o, out, err);
        EXPECT_EQ(err.str(), "");
        return status;
    }
};

} // namespace

TEST(RunnerReplay, ARecordedRunPlaysAgainByteForByte) {
    Session s;
    app::RunOptions first = s.Options("first");
    first.inputFile = s.dir / "session.input";
    first.recordInput = s.dir / "recorded.input";
    ASSERT_EQ(s.Run(first), 0);
    // Each key's state changes as they came, the frame time when it changed, loads relative to the script.
    const std::string recorded = ReadBytes(s.dir / "recorded.input");
    EXPECT_EQ(recorded, "# recorded input: run --input this file to play the session again\n"
                        "1 dt 0.02\n2 keydown right\n3 keydown 9\n4 keyup 9\n4 press fire\n4 axis horizontal 0.5\n"
                        "5 pad 3 south down\n5 pad 3 left x -0.75\n6 mouse left down\n6 pointer 3.5 7.25\n"
                        "7 mouse left up\n7 touch down 10 12\n8 touch move 14 9\n8 dt 0.0125\n9 touch up 14 9\n"
                        "9 release fire\n9 pad 3 removed\n10 keyup right\n10 call Fotaro.TakeScreenshot Recorder\n"
                        "11 dt 0.03\n12 keydown 9\n13 keyup 9\n13 load next.json\n# 16 frames ran\n");

    // The replay runs at another --dt: the recorded frame times win.
    app::RunOptions replay = s.Options("replay");
    replay.inputFile = s.dir / "recorded.input";
    replay.dt = 0.5f;
    replay.recordInput = s.dir / "again.input";
    ASSERT_EQ(s.Run(replay), 0);
    EXPECT_EQ(ReadBytes(s.dir / "first.json"), ReadBytes(s.dir / "replay.json"));
    const auto a = Tree(s.dir / "first");
    EXPECT_EQ(a.size(), 16u + 1 + 9 + 2 + 1);  // frames, final, 9 captures with the event log and sound, screenshot
    EXPECT_EQ(a, Tree(s.dir / "replay"));
    EXPECT_EQ(ReadBytes(s.dir / "again.input"), recorded);  // a replay records the same session again
}

TEST(RunnerReplay, CaptureFramesRecordsTheRangeAtTheScaleWithItsSound) {
    Session s;
    app::RunOptions o = s.Options("out");
    o.captureFrames = std::pair{3, 6};
    o.captureScale = 3;
    ASSERT_EQ(s.Run(o), 0);
    const fs::path folder = s.dir / "out/FotaroRecording_12182017-003912";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"AudioData_12182017-003912.txt", "Audio_12182017-003912.wav",
                                               "Cap_00000000.png", "Cap_00000001.png", "Cap_00000002.png",
                                               "Cap_00000003.png"}));
    EXPECT_EQ(ReadBytes(folder / "Cap_00000000.png").substr(16, 8), std::string("\0\0\0\x60\0\0\0\x48", 8));  // 96x72
    // Frames 3 to 6 at 30 per second of the silence before any music: 4 x 1600 frames of 48 kHz stereo.
    const platform::Result<platform::AudioClip> sound = platform::WavFile::Read((folder / "Audio_12182017-003912.wav").string());
    ASSERT_TRUE(sound) << sound.GetMessage();
    EXPECT_EQ(sound->sampleRate, 48000);
    EXPECT_EQ(sound->channels, 2);
    EXPECT_EQ(sound->GetFrameCount(), 4 * 1600);
    EXPECT_EQ(ReadBytes(folder / "AudioData_12182017-003912.txt").substr(0, 2), "0,");
}

// A range the run never reaches records nothing: one error line says so, as for a scene without the tool.
TEST(RunnerReplay, CaptureFramesBeyondTheRunAreReportedWithTheLastFrame) {
    TempDir dir;
    const testsupport::SettingsDir settings(dir / "settings");
    const std::string scene = dir.Write("scene.json", testsupport::RecorderScene(false));
    struct Case {
        int frames;
        std::pair<int, int> range;
        std::string expected;  ///< all of standard error
        bool recorded;
    } cases[] = {
        {60, {100, 200}, "error: --capture-frames 100..200: the run ended after frame 60, before frame 100; nothing was "
                         "recorded\n", false},
        {5, {6, 6}, "error: --capture-frames 6..6: the run ended after frame 5, before frame 6; nothing was recorded\n",
         false},
        {5, {5, 9}, "", true},  // begun: the end of the run stops it
        {5, {2, 3}, "", true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "out");
        app::RunOptions o;
        o.scene = scene;
        o.frames = c.frames;
        o.outDir = dir / "out";
        o.captureFrames = c.range;
        o.logLevel = platform::LogLevel::Warning;
        o.strict = true;
        std::ostringstream out, err;
        const std::string strict = c.expected.empty() ? "" : "1 error line was logged (--strict)\n";
        EXPECT_EQ(app::RunScene(o, out, err), c.expected.empty() ? 0 : 1) << c.frames;
        EXPECT_EQ(err.str(), c.expected + strict);
        bool recorded = false;
        for (const auto& e : fs::directory_iterator(dir / "out")) {
            recorded |= e.path().filename().string().rfind("FotaroRecording_", 0) == 0;
        }
        EXPECT_EQ(recorded, c.recorded) << c.frames;
    }
}

// A take played in a window holds the record key's presses; replayed with a range, the range alone records.
TEST(RunnerReplay, CaptureFramesOwnTheRecordingAndTheRecordKeyIsIgnored) {
    TempDir dir;
    const testsupport::SettingsDir settings(dir / "settings");
    app::RunOptions o;
    o.scene = dir.Write("scene.json", testsupport::RecorderScene(false));
    o.inputFile = dir.Write("take.input", "2 key 9\n4 key 9\n7 key 9\n");  // before, inside and after the range
    o.frames = 8;
    o.outDir = dir / "out";
    o.captureFrames = std::pair{3, 6};
    o.captureScale = 3;
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    const std::string ignored = "info: Fotaro - record key 9 ignored: --capture-frames 3..6 owns the recording\n";
    std::string lines;
    std::istringstream log(err.str());
    for (std::string line; std::getline(log, line);) {
        if (line.find("record key") != std::string::npos || line.find("Already") != std::string::npos ||
            line.find("Recording") != std::string::npos) {
            lines += line.substr(0, line.find(" - 4 frames saved")) + "\n";
        }
    }
    EXPECT_EQ(lines, ignored + "info: Recording started\n" + ignored + "info: Recording finished\n" + ignored);
    std::vector<fs::path> folders;
    for (const auto& e : fs::directory_iterator(dir / "out")) {
        if (e.path().filename().string().rfind("FotaroRecording_", 0) == 0) {
            folders.push_back(e.path());
        }
    }
    ASSERT_EQ(folders.size(), 1u);
    int caps = 0;
    for (const auto& e : fs::directory_iterator(folders[0])) {
        if (e.path().extension() == ".png") {
            ++caps;
            EXPECT_EQ(ReadBytes(e.path()).substr(16, 8), std::string("\0\0\0\x18\0\0\0\x12", 8));  // 24x18
        }
    }
    EXPECT_EQ(caps, 4);

    // Without a range the key works as before.
    o.captureFrames.reset();
    o.outDir = dir / "keys";
    std::ostringstream keysOut, keysErr;
    ASSERT_EQ(app::RunScene(o, keysOut, keysErr), 0) << keysErr.str();
    EXPECT_EQ(keysErr.str().find("ignored"), std::string::npos) << keysErr.str();
    EXPECT_NE(keysErr.str().find("Recording finished - 2 frames"), std::string::npos) << keysErr.str();
}

TEST(RunnerReplay, APinnedClockNamesFilesAlikeInTwoRunsAndMovesOnWithGameTime) {
    Session s;
    const std::string script = s.dir.Write("keys.input", "1 key 9\n100 key 0\n130 key 9\n");
    const auto run = [&](const std::string& name, const char* epoch, const std::string& clock) {
        app::RunOptions o = s.Options(name);
        o.frames = 140;
        o.saveFrames = false;
        o.dumpFile.clear();
        o.inputFile = script;
        o.clock = clock;
        if (epoch) {
            setenv("SOURCE_DATE_EPOCH", epoch, 1);
        }
        EXPECT_EQ(s.Run(o), 0);
        unsetenv("SOURCE_DATE_EPOCH");
        return Tree(s.dir / name);
    };
    // 2017-12-18 00:39:12 UTC; the screenshot comes 1/60 + 99/30 s of game time later.
    const auto a = run("a", "1513557552", "");
    EXPECT_EQ(a, run("b", "1513557552", ""));
    EXPECT_EQ(a, run("c", nullptr, "2017-12-18T00:39:12"));
    EXPECT_TRUE(a.count("FotaroRecording_12182017-003912/Cap_00000000.png"));
    EXPECT_TRUE(a.count("FotaroScreenshots/Screenshot_12182017-003915-332.png"));
    // --clock wins over the variable.
    EXPECT_EQ(a, run("d", "0", "2017-12-18T00:39:12"));
}

TEST(RunnerReplay, ABadClockStopsTheRunBeforeAnythingIsWritten) {
    struct Case {
        const char* clock;
        const char* epoch;
        const char* message;
    };
    const Case cases[] = {
        {"2017-12-18 00:39:12", nullptr,
         "--clock: expected YYYY-MM-DDTHH:MM:SS, for example 2017-12-18T00:39:12, got \"2017-12-18 00:39:12\"\n"},
        {"2017-02-29T00:00:00", nullptr, "--clock: no such date and time: \"2017-02-29T00:00:00\"\n"},
        {"2017-12-18T24:00:00", nullptr, "--clock: no such date and time: \"2017-12-18T24:00:00\"\n"},
        {"", "yesterday", "SOURCE_DATE_EPOCH: expected whole seconds since 1970-01-01 00:00:00 UTC, got \"yesterday\"\n"},
        {"", "-5", "SOURCE_DATE_EPOCH: expected whole seconds since 1970-01-01 00:00:00 UTC, got \"-5\"\n"},
    };
    for (const Case& c : cases) {
        Session s;
        app::RunOptions o = s.Options("out");
        o.clock = c.clock;
        if (c.epoch) {
            setenv("SOURCE_DATE_EPOCH", c.epoch, 1);
        }
        std::ostringstream out, err;
        EXPECT_EQ(app::RunScene(o, out, err), 2) << c.clock;
        unsetenv("SOURCE_DATE_EPOCH");
        EXPECT_EQ(err.str(), c.message);
        EXPECT_FALSE(fs::exists(s.dir / "out"));
    }
}

TEST(RunnerReplay, ParseFrameRangeTakesAToBAndRefusesTheRest) {
    EXPECT_EQ(*app::ParseFrameRange("120..480"), (std::pair{120, 480}));
    EXPECT_EQ(*app::ParseFrameRange("5..5"), (std::pair{5, 5}));
    for (const char* bad : {"0..4", "9..3", "1-4", "..4", "1..", "1..99999999999"}) {
        EXPECT_FALSE(app::ParseFrameRange(bad)) << bad;
    }
}

// A real window under a virtual X server, real key events (a held arrow, taps, F5): the recorded session
// replayed headless gives the same dump and the same frames, byte for byte.
TEST(RunnerReplay, AWindowSessionUnderXvfbReplaysHeadlessByteForByte) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    Session s;
    const std::string command = "xvfb-run -a -s '-screen 0 800x600x24' bash '" SHMUP_SOURCE_DIR
                                "/tests/app/window_record.sh' '" SHMUP_BINARY_DIR "/shmup' '" +
                                s.dir.Path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(s.dir / "window.stderr") << ReadBytes(s.dir / "replay.stderr");
    const std::string recorded = ReadBytes(s.dir / "session.input");
    EXPECT_NE(recorded.find(" keydown right\n"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(" keyup right\n"), std::string::npos);
    EXPECT_NE(recorded.find(" load scene.json\n"), std::string::npos);  // the F5 reload
    EXPECT_EQ(recorded.find(" keydown p\n"), std::string::npos);        // window keys are the window's
    EXPECT_NE(recorded.find("1 dt "), std::string::npos);
    EXPECT_EQ(ReadBytes(s.dir / "window.json"), ReadBytes(s.dir / "replay.json"));
    const auto window = Tree(s.dir / "window");
    EXPECT_GT(window.size(), 10u);
    EXPECT_EQ(window, Tree(s.dir / "replay"));
}
