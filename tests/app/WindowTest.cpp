/*
 * Most of these tests start the built program in a window on a virtual X display and then judge
 * the run by what it leaves in a temporary folder: its error output, images and scene dump. Where
 * keys are needed, a shell script runs the program and presses them, and its exit status is
 * checked along with the files. These tests skip when xvfb-run or xdotool is missing. The last
 * test needs no display: it calls the runner in process and expects a refusal.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;

namespace {

bool HaveXvfb() {
    // "command -v" fails for a program that is not on the path, and && makes the result zero only
    // when both are found.
    return std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

} // namespace

// A real window under a virtual X server, driven by real key presses: "9" starts a recording, "0" takes a
// screenshot, "9" stops, Escape closes the window.
TEST(Window, KeysRecordAndTakeAScreenshotUnderXvfb) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed; see docs/capture.md for the manual check";
    }
    testsupport::TempDir dir;
    const std::string scene = dir.Write("scene.json", R"({
        "display": {"width": 64, "height": 48},
        "objects": [
          {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "orthographic": true, "backgroundColor": [0.2, 0.4, 0.6]}]},
          {"name": "Recorder", "components": [{"type": "Fotaro"}]}
        ]})");
    const std::string out = dir / "out";
    // The directory macros are string literals, joined to their neighbours at compile time. The -a
    // option lets xvfb-run pick a free display number, so tests running at the same time do not
    // collide.
    const std::string command = "xvfb-run -a -s '-screen 0 800x600x24' bash '" SHMUP_SOURCE_DIR
                                "/tests/app/window_keys.sh' '" SHMUP_BINARY_DIR "/shmup' '" +
                                scene + "' '" + out + "'";
    const int status = std::system(command.c_str());
    // Read before the status is checked, so that a failed run shows its own messages.
    const std::string errText = ReadBytes(out + ".stderr");
    ASSERT_EQ(status, 0) << errText;

    int recordings = 0;
    int frames = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (e.path().filename().string().rfind("FotaroRecording_", 0) == 0) {
            ++recordings;
            for (const auto& f : fs::directory_iterator(e.path())) {
                // regex_match has to cover the whole name: Cap_00000012.png adds one, while
                // Cap_12.png or a file with another ending adds nothing.
                frames += std::regex_match(f.path().filename().string(), std::regex(R"(Cap_\d{8}\.png)"));
            }
        }
    }
    // One folder means that the second "9" ended the recording and did not begin another.
    EXPECT_EQ(recordings, 1) << errText;
    EXPECT_GT(frames, 0);
    // Stops here if the folder is missing, since the directory iterator below would throw.
    ASSERT_TRUE(fs::is_directory(out + "/FotaroScreenshots")) << errText;
    // The empty braces make the end iterator, so the distance is the number of entries: one key
    // press, one picture.
    EXPECT_EQ(std::distance(fs::directory_iterator(out + "/FotaroScreenshots"), {}), 1);
    EXPECT_NE(errText.find("Recording finished - "), std::string::npos);
    EXPECT_TRUE(fs::exists(out + "/final.png"));
}

namespace {

// The tests make variants by replacing pieces of this text, so "First" and the colour list must
// stay spelled as they are: if find fails, replace throws. "First" is the second object, hence
// /objects/1 in the expected message.
constexpr const char* kSmallScene = R"({"display": {"width": 64, "height": 48}, "objects": [
  {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
   "components": [{"type": "Camera", "orthographic": true, "backgroundColor": [0.2, 0.4, 0.6]}]},
  {"name": "First"}]})";

} // namespace

// Pause, two single steps, reloads refused and accepted (by the watch and by F5), fullscreen both ways,
// resume: every key has its status line, in order, and the run ends on the reloaded scene. On an 800 x 600
// screen the 64 x 48 frame opens at 11x (704 x 528 fits nine tenths of it) and goes fullscreen at 12x.
TEST(Window, PauseStepReloadAndFullscreenUnderXvfb) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    testsupport::TempDir dir;
    const std::string scene = dir.Write("scene.json", kSmallScene);
    std::string broken = kSmallScene;
    // The 8 characters replaced are the quoted name and its closing brace. The result is still
    // valid JSON, but scale is a single number where three are expected, so it is the loader that
    // refuses it.
    broken.replace(broken.find("\"First\"}"), 8, "\"First\", \"scale\": 3}");
    dir.Write("broken.json", broken);
    std::string second = kSmallScene;
    second.replace(second.find("First"), 5, "Second");
    dir.Write("second.json", second);
    const std::string command = "xvfb-run -a -s '-screen 0 800x600x24' bash '" SHMUP_SOURCE_DIR
                                "/tests/app/window_controls.sh' '" SHMUP_BINARY_DIR "/shmup' '" +
                                dir.Path().string() + "'";
    const int status = std::system(command.c_str());
    const std::string err = ReadBytes(dir / "stderr");
    ASSERT_EQ(status, 0) << err;

    std::smatch m;
    // The frame at which the pause lands depends on timing, so it is read from the log and the
    // later numbers follow from it: a pause after frame 40 gives steps to 41 and 42.
    ASSERT_TRUE(std::regex_search(err, m, std::regex(R"(paused after frame (\d+)\n)"))) << err;
    const int paused = std::stoi(m[1]);
    const std::string n1 = std::to_string(paused + 1);
    const std::string n2 = std::to_string(paused + 2);
    const std::string problem = scene + ": /objects/1/scale: expected an array of 3 numbers, got an integer\n";
    // A dot does not match a newline in this regex syntax, so [\s\S]* is what skips over whole
    // lines. Where no gap is written, the lines must follow one another directly. Both reloads
    // name the second stepped frame, so reloading while paused does not advance the run. In
    // fullscreen, 800/64 and 600/48 are both 12.5, which gives the whole factor 12.
    const std::string expected =
        "window: \"x11\" video driver, 704x528, the 64x48 frame at 11x\n"
        "[\\s\\S]*paused after frame " + std::to_string(paused) + "\n"
        "step to frame " + n1 + "\nstep to frame " + n2 + "\n" +
        problem + "reload \\(a file changed\\) refused: 1 problem; the scene runs on as it was\n" +
        problem + "reload \\(F5\\) refused: 1 problem; the scene runs on as it was\n"
        "reloaded " + scene + " \\(a file changed\\) after frame " + n2 + "\n"
        "reloaded " + scene + " \\(F5\\) after frame " + n2 + "\n"
        "fullscreen on\n(.*\n)?window resized, 800x600, the 64x48 frame at 12x\n"
        "(.*\n)*fullscreen off\n(.*\n)*resumed after frame " + n2 + "\n";
    EXPECT_TRUE(std::regex_search(err, std::regex(expected))) << err;
    const std::string dump = ReadBytes(dir / "dump.json");
    // The new object is there and the old one is gone, so the reload replaced the scene and did
    // not add to it.
    EXPECT_NE(dump.find("\"Second\""), std::string::npos);
    EXPECT_EQ(dump.find("\"First\""), std::string::npos);
    EXPECT_TRUE(fs::exists(dir / "out/final.png"));
}

// A scene loaded during a window run and its F5 reload log their load warnings as warnings, in the form a
// headless run uses: --strict still exits 0.
TEST(Window, LoadWarningsOfLaterScenesAndReloadsAreWarningsUnderXvfb) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    testsupport::TempDir dir;
    dir.Write("scene.json", kSmallScene);
    std::string next = kSmallScene;
    // The 15 characters replaced are the whole colour list. A component of 2 is out of range but
    // still loads, which gives a warning and not an error.
    next.replace(next.find("[0.2, 0.4, 0.6]"), 15, "[2, 0.4, 0.6]");
    const std::string nextFile = dir.Write("next.json", next);
    dir.Write("input.txt", "2 load next.json\n");
    const std::string command = "xvfb-run -a -s '-screen 0 800x600x24' bash '" SHMUP_SOURCE_DIR
                                "/tests/app/window_warnings.sh' '" SHMUP_BINARY_DIR "/shmup' '" +
                                dir.Path().string() + "'";
    const int status = std::system(command.c_str());
    const std::string err = ReadBytes(dir / "stderr");
    EXPECT_EQ(status, 0) << err;
    // The message starts with the full path although the input file says just "next.json", so the
    // expected text also fixes how a relative name is resolved.
    const std::string warning = "warning: " + nextFile +
                                ": /objects/0/components/0/backgroundColor/0: colour component 2 is outside 0 to 1 "
                                "(components run from 0 to 1, not 0 to 255)\n";
    const size_t first = err.find(warning);
    ASSERT_NE(first, std::string::npos) << err;
    // Searching from the first warning onwards proves the order: the load warned before the reload
    // was logged.
    EXPECT_NE(err.find("reloaded " + nextFile + " (F5) after frame ", first), std::string::npos) << err;
    size_t count = 0;
    for (size_t at = err.find(warning); at != std::string::npos; at = err.find(warning, at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 2u) << err;  // the load, then the reload
    // Matches "error: " only at the start of a line, so the same word inside a message does not
    // count.
    EXPECT_FALSE(std::regex_search(err, std::regex("(^|\n)error: "))) << err;
}

TEST(Window, ScaleOpensTheWindowAtThatFactor) {
    if (!HaveXvfb()) {
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    }
    testsupport::TempDir dir;
    const std::string scene = dir.Write("scene.json", kSmallScene);
    // The SDL driver variables are removed because a dummy driver inherited from the test
    // environment would make the run refuse its window. Three frames end the run without a key
    // press, so no script is needed.
    const std::string command = "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER ASAN_OPTIONS=detect_leaks=0 "
                                "xvfb-run -a -s '-screen 0 800x600x24' '" SHMUP_BINARY_DIR "/shmup' run '" +
                                scene + "' --window --scale 3 --frames 3 --out '" + (dir / "out") + "' 2>'" +
                                (dir / "stderr") + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadBytes(dir / "stderr");
    // 64 x 3 is 192 and 48 x 3 is 144. Without --scale this scene opens at 11x on the same screen,
    // so the size shows that the option was used.
    EXPECT_NE(ReadBytes(dir / "stderr").find("window: \"x11\" video driver, 192x144, the 64x48 frame at 3x\n"),
              std::string::npos)
        << ReadBytes(dir / "stderr");
}

// The tests run with SDL's dummy video driver: a window there would show nothing, so the run is refused
// before anything is written.
TEST(Window, OnlyADummyVideoDriverIsRefused) {
    testsupport::TempDir dir;
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kSmallScene);
    o.window = true;
    o.outDir = dir / "out";
    o.dumpFile = dir / "dump.json";
    std::ostringstream out, err;
    // The variable is set in the test process itself, because RunScene is called directly and not
    // through a shell. The final 1 overwrites an existing value.
    ASSERT_EQ(setenv("SDL_VIDEODRIVER", "dummy", 1), 0);
    EXPECT_EQ(app::RunScene(o, out, err), 2);
    EXPECT_EQ(err.str(), "--window: only the \"dummy\" video driver is available, which shows nothing; run headless "
                         "(without --window) or on a display\n");
    // Neither output may exist afterwards, which shows that the driver is checked before the
    // output folder is made.
    EXPECT_FALSE(fs::exists(o.outDir));
    EXPECT_FALSE(fs::exists(o.dumpFile));
}
