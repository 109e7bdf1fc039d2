// Two whole demo sessions (scripts/demo.sh's: 1,100 frames, every frame saved) with a pinned clock give the
// same files, names included: one hash over every path and its bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a over each file's relative path and bytes, in path order.
uint64_t HashTree(const fs::path& folder, size_t& count) {
    std::map<std::string, fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.is_regular_file()) {
            files[fs::relative(e.path(), folder).generic_string()] = e.path();
        }
    }
    uint64_t h = 14695981039346656037ull;
    const auto add = [&h](const std::string& bytes) {
        for (const unsigned char c : bytes) {
            h = (h ^ c) * 1099511628211ull;
        }
        h = (h ^ 0xff) * 1099511628211ull;  // ends each part, so that moved bytes change the hash
    };
    for (const auto& [name, path] : files) {
        add(name);
        add(testsupport::ReadBytes(path));
    }
    count = files.size();
    return h;
}

uint64_t RunDemo(const testsupport::TempDir& dir, const std::string& name, size_t& count) {
    const fs::path out = dir.Path() / name;
    setenv("SHMUP_SETTINGS_DIR", (out / "settings").c_str(), 1);
    app::RunOptions o;
    o.scene = SHMUP_SOURCE_DIR "/scenes/demo/demo.json";
    o.inputFile = SHMUP_SOURCE_DIR "/scenes/demo/demo.input";
    o.frames = 1100;
    o.outDir = out.string();
    o.saveFrames = true;
    o.dumpFile = (out / "dump.json").string();
    o.logLevel = platform::LogLevel::Error;
    std::ostringstream log, err;
    EXPECT_EQ(app::RunScene(o, log, err), 0) << err.str();
    unsetenv("SHMUP_SETTINGS_DIR");
    return HashTree(out, count);
}

} // namespace

TEST(DemoReproducible, TwoDemoRunsWithSourceDateEpochHashAlike) {
    testsupport::TempDir dir;
    setenv("SOURCE_DATE_EPOCH", "1513557552", 1);  // 2017-12-18 00:39:12 UTC
    size_t first = 0;
    size_t second = 0;
    const uint64_t a = RunDemo(dir, "a", first);
    const uint64_t b = RunDemo(dir, "b", second);
    unsetenv("SOURCE_DATE_EPOCH");
    EXPECT_EQ(a, b);
    // 1,100 frames, 990 captures, their event log and sound, a screenshot, the final frame, the dump and
    // the settings and analytics files.
    EXPECT_EQ(first, 1100u + 990 + 2 + 1 + 1 + 1 + 2);
    EXPECT_EQ(first, second);
    EXPECT_TRUE(fs::exists(dir.Path() / "a/FotaroRecording_12182017-003912/Audio_12182017-003912.wav"));
}
