// The demo session as scripts/demo.sh plays it, with the clock pinned: every file it writes (frames,
// recording, event log, screenshot, settings, analytics log, final frame, dump), names included, hashes to
// one constant in every build. A change of output on purpose: run this test, check that the new files are
// right (scripts/demo.sh writes the same set to out/demo/), and paste the hash it prints into kExpected.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kExpected = "2ce583d42514c3a4";

// FNV-1a, 64 bits: enough to tell outputs apart, and the same on every machine.
struct Fnv1a {
    uint64_t value = 0xcbf29ce484222325ull;
    void Add(const std::string& bytes) {
        for (const char c : bytes) {
            value = (value ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        }
        value = (value ^ 0xffu) * 0x100000001b3ull;  // ends the field, so that "ab"+"c" differs from "a"+"bc"
    }
    std::string Hex() const {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
        return text;
    }
};

// Every regular file under `root` by relative path (in byte order), its contents, and a listing of the
// files with their own hashes, to see which one changed.
std::string HashTree(const fs::path& root, std::string& listing) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            names.push_back(fs::relative(e.path(), root).generic_string());
        }
    }
    std::sort(names.begin(), names.end());
    Fnv1a all;
    for (const std::string& name : names) {
        const std::string bytes = testsupport::ReadBytes(root / name);
        all.Add(name);
        all.Add(bytes);
        Fnv1a one;
        one.Add(bytes);
        listing += one.Hex() + "  " + name + "\n";
    }
    return all.Hex();
}

TEST(DemoSessionHash, EveryFileWrittenHashesToTheConstant) {
    testsupport::TempDir dir;
    const fs::path out = dir.Path() / "demo";
    ASSERT_EQ(setenv("SHMUP_SETTINGS_DIR", (out / "settings").c_str(), 1), 0);
    ASSERT_EQ(setenv("SOURCE_DATE_EPOCH", "1513557552", 1), 0);  // 2017-12-18 00:39:12 UTC
    const fs::path demo = fs::path(SHMUP_SOURCE_DIR) / "scenes" / "demo";
    app::RunOptions o;
    o.scene = (demo / "demo.json").string();
    o.inputFile = (demo / "demo.input").string();
    o.frames = 1100;
    o.outDir = out.string();
    o.saveFrames = true;
    o.dumpFile = (out / "dump.json").string();
    o.quiet = true;
    std::ostringstream stdOut, stdErr;
    ASSERT_EQ(app::RunScene(o, stdOut, stdErr), 0) << stdErr.str();
    unsetenv("SOURCE_DATE_EPOCH");
    unsetenv("SHMUP_SETTINGS_DIR");

    std::string listing;
    const std::string hash = HashTree(out, listing);
    EXPECT_EQ(hash, kExpected) << "the files written (each with its own hash):\n" << listing;
}

} // namespace
