// What a run leaves under --out. Runs that end while a recording goes on (by a signal, by running out of
// frames, by a failed frame write) stop the recording as its key would, so the frames, the event log and
// the stored key are kept; a link planted where an output folder should be is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "../support/RunnerFixtures.h"
#include "../support/TempDir.h"
#include "app/Runner.h"
#include "app/StopSignals.h"
#include "platform/services/KeyValueStore.h"

extern char** environ;

using testsupport::ReadBytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

const std::string kScene = testsupport::RecorderScene(true);

// What a stopped recording must have left under `out`: one folder whose frames are exactly the frames the
// log counted, its event log ending with that count, the stored key naming it, and no temporaries.
void ExpectCompleteRecording(const fs::path& out, const std::string& err, const fs::path& settings) {
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex(R"(Recording finished - (\d+) frames saved to: (\S+))"))) << err;
    const int frames = std::stoi(m[1]);
    const std::string folder = m[2];
    EXPECT_GT(frames, 0);
    int caps = 0;
    std::string eventLog;
    for (const auto& e : fs::directory_iterator(out / folder)) {
        const std::string name = e.path().filename().string();
        if (std::regex_match(name, std::regex(R"(Cap_\d{8}\.png)"))) {
            ++caps;
        } else if (name.rfind("AudioData_", 0) == 0) {
            eventLog = name;
        } else if (name.rfind("Audio_", 0) == 0) {
            continue;  // the sound
        } else {
            ADD_FAILURE() << "unexpected file " << name;
        }
    }
    EXPECT_EQ(caps, frames);
    ASSERT_FALSE(eventLog.empty());
    const std::string text = ReadBytes(out / folder / eventLog);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), std::to_string(frames) + ",SAVEPATH," + folder);
    EXPECT_NE(text.find("\n" + std::to_string(frames) + ",END,"), std::string::npos);
    EXPECT_EQ(platform::KeyValueStore((settings / "settings.txt").string()).Get("FotaroRecordedAudioDataPath"),
              folder + "/" + eventLog);
    EXPECT_EQ(err.find("could not be written"), std::string::npos) << err;
}

struct SignalCase {
    const char* name;
    int signal;
    int status;
};
// Failures and test lists show the case by its name.
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

class RunnerSignal : public ::testing::TestWithParam<SignalCase> {};

// The real runner, signalled from outside in the middle of a long recording.
TEST_P(RunnerSignal, StopsTheRecordingWritesEverythingAndExitsWithTheSignalsStatus) {
    const SignalCase& c = GetParam();
    TempDir dir;
    const std::string scene = dir.Write("scene.json", kScene);
    const std::string input = dir.Write("rec.input", "1 key 9\n");
    const fs::path out = dir / "out";
    const std::string errFile = dir / "stderr.txt";
    const std::string settings = "SHMUP_SETTINGS_DIR=" + (dir / "settings");

    std::vector<std::string> args = {SHMUP_BINARY_DIR "/shmup", "run",  scene, "--frames", "100000000", "--input",
                                     input, "--out", out.string(), "--dump", dir / "dump.json", "--log-level", "info"};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("SHMUP_SETTINGS_DIR=", 0) != 0) {
            envp.push_back(*e);
        }
    }
    std::string settingsEnv = settings;
    envp.push_back(settingsEnv.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (dir / "stdout.txt").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT, 0644);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Mid-recording: once a few frames were counted (the run would take hours to end by itself).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadBytes(errFile).find("FOTARO REC: [20 frames]") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(kill(pid, c.signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const std::string err = ReadBytes(errFile);
    ASSERT_TRUE(WIFEXITED(status)) << err;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << err;
    EXPECT_NE(err.find(std::string(c.name) + " received: stopped after frame "), std::string::npos) << err;
    ExpectCompleteRecording(out, err, dir / "settings");
    EXPECT_TRUE(fs::exists(out / "final.png"));
    EXPECT_NE(ReadBytes(dir / "dump.json").find("Recording finished - "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, RunnerSignal,
                         ::testing::Values(SignalCase{"SIGINT", SIGINT, 130}, SignalCase{"SIGTERM", SIGTERM, 143}),
                         [](const ::testing::TestParamInfo<SignalCase>& info) { return std::string(info.param.name); });

TEST(StopSignalsDeathTest, ASecondSignalEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            const app::StopSignals guard;
            raise(SIGINT);
            if (app::StopSignals::Received() != SIGINT) {
                _exit(1);
            }
            raise(SIGTERM);
            _exit(2);  // not reached
        },
        ::testing::ExitedWithCode(143), "");
}

struct EndCase {
    const char* name;
    bool blockAFrameFile; ///< a folder where frames/frame_00004.png should go ends the run there
    int status;
    int frameWriterThreads = -1; ///< none: the run ends right after the frame whose file failed
    const char* frames = nullptr; ///< the recording's length, when the case fixes it
};
// Failures and test lists show the case by its name.
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class RunnerEndsWhileRecording : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunnerEndsWhileRecording, StopsTheRecordingAsItsKeyWould) {
    const EndCase& c = GetParam();
    TempDir dir;
    setenv("SHMUP_SETTINGS_DIR", (dir / "settings").c_str(), 1);
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    o.inputFile = dir.Write("rec.input", "1 key 9\n");
    o.frames = 6;
    o.outDir = dir / "out";
    o.saveFrames = c.blockAFrameFile;
    o.frameWriterThreads = c.frameWriterThreads;
    if (c.blockAFrameFile) {
        fs::create_directories(dir / "out/frames/frame_00004.png");
    }
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), c.status) << err.str();
    unsetenv("SHMUP_SETTINGS_DIR");
    ExpectCompleteRecording(dir / "out", err.str(), dir / "settings");
    if (c.frames) {
        EXPECT_NE(err.str().find(std::string("Recording finished - ") + c.frames + " frames"), std::string::npos)
            << err.str();
    }
    if (c.blockAFrameFile) {
        EXPECT_NE(err.str().find(dir / "out/frames/frame_00004.png: "), std::string::npos) << err.str();
        EXPECT_FALSE(fs::exists(dir / "out/final.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, RunnerEndsWhileRecording,
                         ::testing::Values(EndCase{"FramesRunOut", false, 0, -1, "5"},
                                           EndCase{"FrameWriteFails", true, 1, -1, "3"},
                                           // Reported by a worker a frame or more later: the run still ends.
                                           EndCase{"FrameWriteFailsOnAWorker", true, 1, 2}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(RunnerOutput, AFramesFolderThatIsALinkIsRefusedWithOneLine) {
    TempDir dir;
    fs::create_directories(dir / "elsewhere");
    fs::create_directories(dir / "out");
    fs::create_directory_symlink(dir / "elsewhere", dir / "out/frames");
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    o.frames = 2;
    o.outDir = dir / "out";
    o.saveFrames = true;
    std::ostringstream out, err;
    EXPECT_EQ(app::RunScene(o, out, err), 1);
    EXPECT_EQ(err.str(), dir / "out/frames" + ": a symbolic link stands where the folder should be; files are not "
                                              "written through links\n");
    EXPECT_TRUE(fs::is_empty(dir / "elsewhere"));
    EXPECT_FALSE(fs::exists(dir / "out/final.png"));
}

// --dump and --record-input create their folders as --out does: a new user's first command on a fresh
// checkout writes into folders that are not there yet.
TEST(RunnerOutput, EachOutputCreatesTheFoldersItNeeds) {
    TempDir dir;
    const testsupport::SettingsDir settings(dir / "settings");
    app::RunOptions o;
    o.scene = dir.Write("scene.json", kScene);
    o.frames = 2;
    o.logLevel = platform::LogLevel::Warning;
    o.outDir = dir / "a/out";
    o.dumpFile = dir / "b/c/win.json";
    o.recordInput = dir / "d/take.input";
    std::ostringstream out, err;
    ASSERT_EQ(app::RunScene(o, out, err), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(fs::is_regular_file(dir / "a/out/final.png"));
    EXPECT_EQ(ReadBytes(o.dumpFile).substr(0, 1), "{");
    EXPECT_EQ(ReadBytes(o.recordInput), "# recorded input: run --input this file to play the session again\n"
                                        "1 dt 0.016666668\n# 2 frames ran\n");
    EXPECT_NE(out.str().find("2 frames (0.03 s of game time)"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("3 files written, 0 warnings, 0 errors"), std::string::npos) << out.str();
}

} // namespace
