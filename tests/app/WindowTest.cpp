#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

#include "../support/TempDir.h"

namespace fs = std::filesystem;

// A real window under a virtual X server, driven by real key presses: "9" starts a recording, "0" takes a
// screenshot, "9" stops, Escape closes the window.
TEST(Window, KeysRecordAndTakeAScreenshotUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0) {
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
    const std::string command = "xvfb-run -a -s '-screen 0 800x600x24' bash '" SHMUP_SOURCE_DIR
                                "/tests/app/window_keys.sh' '" SHMUP_BINARY_DIR "/shmup' '" +
                                scene + "' '" + out + "'";
    const int status = std::system(command.c_str());
    std::ifstream errFile(out + ".stderr");
    std::stringstream errText;
    errText << errFile.rdbuf();
    ASSERT_EQ(status, 0) << errText.str();

    int recordings = 0;
    int frames = 0;
    for (const auto& e : fs::directory_iterator(out)) {
        if (e.path().filename().string().rfind("FotaroRecording_", 0) == 0) {
            ++recordings;
            for (const auto& f : fs::directory_iterator(e.path())) {
                frames += std::regex_match(f.path().filename().string(), std::regex(R"(Cap_\d{8}\.png)"));
            }
        }
    }
    EXPECT_EQ(recordings, 1) << errText.str();
    EXPECT_GT(frames, 0);
    ASSERT_TRUE(fs::is_directory(out + "/FotaroScreenshots")) << errText.str();
    EXPECT_EQ(std::distance(fs::directory_iterator(out + "/FotaroScreenshots"), {}), 1);
    EXPECT_NE(errText.str().find("Recording finished - "), std::string::npos);
    EXPECT_TRUE(fs::exists(out + "/final.png"));
}
