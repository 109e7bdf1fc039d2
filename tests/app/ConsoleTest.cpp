// The runner's terminal: log lines by level (the log keeps all), the progress line only on terminals and
// long runs, the closing summary, --quiet; and --save-frames written by workers, byte for byte as before.
#include "app/Console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/CommandLine.h"
#include "app/Runner.h"

using platform::LogLevel;
using testsupport::ReadBytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

struct Shown {
    LogLevel level;
    const char* lines;  ///< what the terminal shows of one line of each level
};

void PrintTo(const Shown& c, std::ostream* os) { *os << platform::Log::LevelName(c.level); }

class ConsoleLevels : public ::testing::TestWithParam<Shown> {};

TEST_P(ConsoleLevels, ShowLinesFromTheLevelUpAndCountThemAll) {
    std::ostringstream terminal;
    app::Console console(terminal, {.level = GetParam().level});
    console.Show({LogLevel::Info, "i"});
    console.Show({LogLevel::Warning, "w"});
    console.Show({LogLevel::Error, "e"});
    EXPECT_EQ(terminal.str(), GetParam().lines);
    EXPECT_EQ(console.GetWarnings(), 1);
    EXPECT_EQ(console.GetErrors(), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, ConsoleLevels,
                         ::testing::Values(Shown{LogLevel::Info, "info: i\nwarning: w\nerror: e\n"},
                                           Shown{LogLevel::Warning, "warning: w\nerror: e\n"},
                                           Shown{LogLevel::Error, "error: e\n"}));

TEST(Console, ProgressWaitsASecondRedrawsInPlaceAndStepsAsideForLogLines) {
    std::ostringstream terminal;
    double now = 100;
    app::Console console(terminal, {.level = LogLevel::Warning, .progress = true}, [&now] { return now; });
    now = 100.5;
    console.Progress({30, 120, 0.5f, 0});  // a short run shows nothing
    EXPECT_EQ(terminal.str(), "");
    now = 101;
    console.Progress({60, 120, 1.0f, 2});
    EXPECT_EQ(terminal.str(), "\r\x1b[Kframe 60/120  game time 1.00 s  60 fps  2 files");
    now = 101.05;
    console.Progress({63, 120, 1.05f, 2});  // within a tenth of a second: not redrawn
    console.Show({LogLevel::Warning, "careful"});
    console.Progress({64, 120, 1.0667f, 3});  // after a line, at once, with the last rate
    now = 101.25;
    console.Progress({90, 0, 1.5f, 1});  // --frames 0: until the window closes
    console.EndProgress();
    console.EndProgress();
    EXPECT_EQ(terminal.str(),
              "\r\x1b[Kframe 60/120  game time 1.00 s  60 fps  2 files"
              "\r\x1b[Kwarning: careful\n"
              "\r\x1b[Kframe 64/120  game time 1.07 s  60 fps  3 files"
              "\r\x1b[Kframe 90  game time 1.50 s  120 fps  1 file"
              "\r\x1b[K");
}

TEST(Console, NoProgressOutsideATerminal) {
    std::ostringstream terminal;
    double now = 0;
    app::Console console(terminal, {.level = LogLevel::Info, .progress = false}, [&now] { return now; });
    now = 10;
    console.Progress({600, 600, 10, 0});
    console.EndProgress();
    EXPECT_EQ(terminal.str(), "");
}

TEST(Console, SummaryCountsInWords) {
    EXPECT_EQ(app::Console::Summary(1100, 18.333f, 1.949, 2093, 1, 0),
              "1100 frames (18.33 s of game time) in 1.95 s, 2093 files written, 1 warning, 0 errors");
    EXPECT_EQ(app::Console::Summary(1, 0.0167f, 0.01, 1, 0, 2),
              "1 frame (0.02 s of game time) in 0.01 s, 1 file written, 0 warnings, 2 errors");
}

using Result = testsupport::CommandResult;

Result Shmup(std::vector<std::string> args) { return testsupport::Shmup(std::move(args), true); }

struct LevelCase {
    const char* name;
    std::vector<std::string> options;
    bool startLine;   ///< the capture tool's start-up line (information) is shown
    bool frameLines;  ///< its per-frame recording lines are shown
    bool summary;     ///< the summary and "wrote" lines reach stdout
};
// Failures and test lists show the case by its name.
void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class RunLogLevel : public ::testing::TestWithParam<LevelCase> {};

TEST_P(RunLogLevel, FiltersTheTerminalOnlyTheDumpKeepsEveryLine) {
    const LevelCase& c = GetParam();
    TempDir dir;
    setenv("SHMUP_SETTINGS_DIR", (dir / "settings").c_str(), 1);
    const std::string scene = dir.Write("scene.json", testsupport::RecorderScene(false));
    std::vector<std::string> args = {"run", scene, "--frames", "3", "--out", dir / "out",
                                     "--input", dir.Write("rec.input", "1 key 9\n"), "--dump", dir / "dump.json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const Result r = Shmup(args);
    unsetenv("SHMUP_SETTINGS_DIR");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("FOTARO EXISTS IN SCENE") != std::string::npos, c.startLine) << r.err;
    EXPECT_EQ(r.err.find("FOTARO REC: [") != std::string::npos, c.frameLines) << r.err;
    EXPECT_EQ(r.err.find("\r"), std::string::npos);  // a run this short shows no progress line
    // Two recorded frames (the key's frame starts the recording), the recording's sound (written when the
    // run's end stops it), the final frame and the dump.
    if (c.summary) {
        EXPECT_TRUE(std::regex_match(r.out, std::regex("wrote .*final.png\n3 frames \\(0.08 s of game time\\) in "
                                                       "\\d+\\.\\d\\d s, 5 files written, 0 warnings, 0 errors\n")))
            << r.out;
    } else {
        EXPECT_EQ(r.out, "");
    }
    if (!c.startLine) {
        EXPECT_EQ(r.err, "");
    }
    const std::string dump = ReadBytes(dir / "dump.json");
    EXPECT_NE(dump.find("FOTARO EXISTS IN SCENE"), std::string::npos);
    EXPECT_NE(dump.find("FOTARO REC: [2 frames]"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, RunLogLevel,
    ::testing::Values(LevelCase{"Default", {}, false, false, true},
                      LevelCase{"Info", {"--log-level", "info"}, true, true, true},
                      LevelCase{"Warning", {"--log-level", "warning"}, false, false, true},
                      LevelCase{"Quiet", {"--quiet"}, false, false, false},
                      LevelCase{"QuietWithInfo", {"--quiet", "--log-level", "info"}, true, true, false}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(RunLogLevel, AnUnknownLevelIsBadInput) {
    const Result r = Shmup({"run", "scene.json", "--log-level", "debug"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "--log-level: debug not in {error,warning,info}\n") << r.err;
}

TEST(SaveFrames, WorkersWriteTheSameBytesAsTheGameThreadDid) {
    TempDir dir;
    setenv("SHMUP_SETTINGS_DIR", (dir / "settings").c_str(), 1);
    const std::string scene = dir.Write("scene.json", R"({"display": {"width": 40, "height": 24}, "objects": [
        {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1,
                         "backgroundColor": [0.2, 0.3, 0.4, 1]}]},
        {"name": "Dot", "components": [{"type": "UIText", "text": "HI", "color": [1, 0.5, 0, 1]}]}]})");
    std::string frames[2][4];
    for (int threads : {-1, 3}) {
        app::RunOptions o;
        o.scene = scene;
        o.frames = 4;
        o.saveFrames = true;
        o.frameWriterThreads = threads;
        o.outDir = dir / ("out" + std::to_string(threads));
        std::ostringstream out, err;
        ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
        for (int f = 0; f < 4; ++f) {
            frames[threads > 0][f] = ReadBytes(o.outDir + "/frames/frame_0000" + std::to_string(f + 1) + ".png");
        }
        // final.png is written by PngFile::Write on the game thread, from the same last frame.
        EXPECT_EQ(frames[threads > 0][3], ReadBytes(o.outDir + "/final.png"));
        for (const auto& e : fs::directory_iterator(o.outDir + "/frames")) {
            EXPECT_EQ(e.path().extension(), ".png") << e.path();  // no temporaries left
        }
    }
    unsetenv("SHMUP_SETTINGS_DIR");
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(frames[0][f], frames[1][f]) << f;
    }
}

} // namespace
