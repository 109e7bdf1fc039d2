#pragma once
// What the runner and command-line tests share: a tiny recorder scene, whole files read back, the settings
// folder pointed elsewhere, and the command line run in-process.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Runner.h"

namespace testsupport {

/// An 8 x 6 display, an orthographic main camera and the capture tool; `audioEvents` also has the tool
/// keep its sound event log.
inline std::string RecorderScene(bool audioEvents) {
    return std::string(R"({
    "display": {"width": 8, "height": 6},
    "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera", "orthographic": true}]},
      {"name": "Recorder", "components": [{"type": "Fotaro")") +
           (audioEvents ? R"(, "recordAudioEvents": true)" : "") + R"(}]}
    ]})";
}

/// One frame of `scene`, its images into FOLDER/out and its dump into FOLDER/dump.json.
inline app::RunOptions OneFrameRun(const std::string& scene, const std::filesystem::path& folder) {
    app::RunOptions o;
    o.scene = scene;
    o.frames = 1;
    o.outDir = folder / "out";
    o.dumpFile = folder / "dump.json";
    return o;
}

/// A file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// Settings of a run go to `path` while this lives, never to the user's folder.
class SettingsDir {
public:
    explicit SettingsDir(const std::string& path) {
        if (const char* before = std::getenv("SHMUP_SETTINGS_DIR")) {
            previous_ = before;
        }
        setenv("SHMUP_SETTINGS_DIR", path.c_str(), 1);
    }
    ~SettingsDir() {
        if (previous_) {
            setenv("SHMUP_SETTINGS_DIR", previous_->c_str(), 1);
        } else {
            unsetenv("SHMUP_SETTINGS_DIR");
        }
    }
    SettingsDir(const SettingsDir&) = delete;
    SettingsDir& operator=(const SettingsDir&) = delete;

private:
    std::optional<std::string> previous_;
};

struct CommandResult {
    int status;
    std::string out, err;
};

/// `shmup ARGS...` run in-process; `terminal` as if stdout were a terminal.
inline CommandResult Shmup(std::vector<std::string> args, bool terminal) {
    args.insert(args.begin(), "shmup");
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out, err;
    const int status = app::RunCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, terminal);
    return {status, out.str(), err.str()};
}

} // namespace testsupport
