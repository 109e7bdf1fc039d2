/*
 * Drives the recorder through whole engine frames and compares the log, the files under the
 * capture root and the stored settings key with exact expectations. Key 9 starts or stops a
 * recording and key 0 takes a screenshot. A frame that starts by key is not captured, while the
 * frame that stops by key is captured first, so a start, n plain frames and a stop give n + 1
 * images. The time stamp is the same throughout, which makes folder and file names predictable.
 * Calls made directly on the live recorder fall between two frames.
 */
#include "capture/Fotaro.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "../support/EngineFixture.h"
#include "platform/audio/WavFile.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/PngFile.h"
#include "platform/scene/Scene.h"

using game::Fotaro;
using platform::LogLevel;

namespace {

// Each instance logs this line, including one that then removes itself, so counting it counts the
// instances that came up.
const char* const kExists = "FOTARO EXISTS IN SCENE - DELETE ME BEFORE MAKING FINAL GAME BUILD";
const std::string kFolder = "FotaroRecording_12182017-003912";
// Relative to the capture root, as the recorder itself logs and stores it.
const std::string kEventLog = kFolder + "/AudioData_12182017-003912.txt";

// The extra fields are pasted right after the type, so they must be empty or begin with a comma.
// The camera entry brings its own trailing comma, so the object list stays valid JSON without it.
std::string SceneText(const std::string& fotaroFields, bool withCamera = true) {
    std::string camera = withCamera ? R"({"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
           "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1}]},)"
                                    : "";
    return R"({"display": {"width": 8, "height": 6}, "objects": [)" + camera +
           R"({"name": "Recorder", "components": [{"type": "Fotaro")" + fotaroFields + "}]}]}";
}

class FotaroScenario : public testsupport::EngineFixture {
protected:
    void Load(const std::string& fotaroFields, bool withCamera = true) {
        LoadScene(WriteScene("scene.json", SceneText(fotaroFields, withCamera)));
    }
    // Gives the instance held in the recorder's static handle. Call it once a recorder has come
    // up; with none there is nothing to return.
    Fotaro& Live() {
        Fotaro* f = Fotaro::fotaro.Get();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    // Opens the settings file anew, so it sees what reached the disk. The fallback text tells a
    // key that was not written from one holding a path.
    std::string StoredKey() const {
        return platform::KeyValueStore(SettingsFile()).Get("FotaroRecordedAudioDataPath", "<unset>");
    }
};

// The shortest recording by keys: the second press captures frame 0 and then stops. The end lines
// therefore carry frame number 1 and the time 1/30 = 0.03333334.
TEST_F(FotaroScenario, StartAndStopInConsecutiveFramesLeaveOneFrameAndTheEventLog) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    // While recording the engine steps at the capture rate; stopping must set it back to 0, or the
    // game would keep running on capture time.
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 30);
    EXPECT_TRUE(List(kFolder).empty());  // the starting frame is not captured
    Frame({"9"});
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 0);

    const std::string log = "0,CAM,0,0,-10,0,0,0,0\n1,END,0.03333334\n1,SAVEPATH," + kFolder;
    const std::vector<std::string> expected = {
        kExists,
        "Recording started",
        "FOTARO REC: [1 frames] [0:00.03 Playback time at 30 FPS]",
        "AUDIO RECORD: \n" + log,
        "Recording finished - 1 frames saved to: " + kFolder,
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
    EXPECT_EQ(List(kFolder), (std::vector<std::string>{"AudioData_12182017-003912.txt", "Audio_12182017-003912.wav", "Cap_00000000.png"}));
    EXPECT_EQ(ReadFile(kEventLog), log);
    EXPECT_EQ(StoredKey(), kEventLog);
    EXPECT_EQ(Live().frameNum, 1);

    // The frame file is that frame's image at twice the screen size.
    platform::Image written;
    ASSERT_EQ(platform::PngFile::Read(dir / ("out/" + kFolder + "/Cap_00000000.png")).MoveTo(written).GetMessage(), "");
    // No frame has run since the stop, so the engine still holds the image that was captured. The
    // 8 by 6 display becomes 16 by 12.
    const platform::Image expectedImage = engine->GetFrameImage().Enlarged(2);
    // The sizes are asserted first because the comparison below reads 16 * 12 pixels from both
    // images.
    ASSERT_EQ(written.GetWidth(), 16);
    ASSERT_EQ(written.GetHeight(), 12);
    EXPECT_TRUE(std::equal(written.Data(), written.Data() + 16 * 12, expectedImage.Data()));
}

// A sound reported between the start and the first captured frame belongs to frame 0 at time 0,
// and its line follows that frame's camera line although it was reported earlier.
TEST_F(FotaroScenario, EventLogOfTwoFramesWithAnAudioEventMatchesByteForByte) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    // Reported before the recorder's step of the first captured frame.
    Live().RecordAudioClip("hit", {1.5f, 2.0f, 0.0f});
    Frame();
    Frame({"9"});
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,-10,0,0,0,0\n"
                                   "0,AUDIO,hit,1.5,2,0,0\n"
                                   "1,CAM,0,0,-10,0,0,0,0.03333334\n"
                                   "2,END,0.06666667\n"
                                   "2,SAVEPATH,FotaroRecording_12182017-003912");
    EXPECT_EQ(List(kFolder).size(), 4u);  // two frames, the event log and the sound
}

// Events keep the order b, empty, a in which they came and are not sorted by name.
TEST_F(FotaroScenario, SeveralAudioEventsOfAFrameFollowItsCameraLineInReportOrder) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    Frame();  // frame 0 captured
    // Frame 0 is already captured, so these events get number 1 and the time 1/30.
    Live().RecordAudioClip("b", {0, 0, 0});
    // The numbers show the log's format: negative zero is written as 0, and 12345678 is rounded to
    // seven digits as 1.234568E+07.
    Live().RecordAudioClip("", {-0.0f, 1e-05f, 12345678.0f});  // a missing clip name is an empty field
    Live().RecordAudioClip("a", {0, 0, 0});
    Frame({"9"});  // frame 1 captured, then stopped
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,-10,0,0,0,0\n"
                                   "1,CAM,0,0,-10,0,0,0,0.03333334\n"
                                   "1,AUDIO,b,0,0,0,0.03333334\n"
                                   "1,AUDIO,,0,1E-05,1.234568E+07,0.03333334\n"
                                   "1,AUDIO,a,0,0,0,0.03333334\n"
                                   "2,END,0.06666667\n"
                                   "2,SAVEPATH,FotaroRecording_12182017-003912");
}

// In one frame the screenshot comes first, then the recording's image, then the toggle. The order
// shows in the log lines, and the one captured frame shows that the image precedes the stop.
TEST_F(FotaroScenario, ScreenshotFrameAndToggleInOneFrameRunInThatOrder) {
    Load("");
    // The starting frame still takes this step and the next one the capture step. The level time
    // of 0.25 + 0.0333 = 0.2833 s gives the 28 hundredths at the end of the screenshot's name.
    engine->GetTime().SetFrameDelta(0.25f);
    Frame({"9"});
    Frame({"0", "9"});  // level time 0.25 + 1/30 s
    const std::vector<std::string> expected = {
        kExists,
        "Recording started",
        "Screenshot captured and saved to: FotaroScreenshots/Screenshot_12182017-003912-28.png",
        "FOTARO REC: [1 frames] [0:00.03 Playback time at 30 FPS]",
        "Recording finished - 1 frames saved to: " + kFolder,
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(List("FotaroScreenshots"), (std::vector<std::string>{"Screenshot_12182017-003912-28.png"}));
    EXPECT_EQ(List(kFolder), (std::vector<std::string>{"Audio_12182017-003912.wav", "Cap_00000000.png"}));  // no event log when off
    // With event recording off no log path is stored either.
    EXPECT_EQ(StoredKey(), "<unset>");

    // Both keys while idle: the screenshot first, then the start.
    engine->GetLog().Clear();
    // The frame that starts a recording has no image, so two lines are expected where the frame
    // above gave three.
    Frame({"0", "9"});
    ASSERT_EQ(Lines().size(), 2u);
    // Only the start of the line is compared, since the level time in the name has moved on.
    EXPECT_EQ(Lines()[0].rfind("Screenshot captured and saved to: FotaroScreenshots/Screenshot_", 0), 0u);
    EXPECT_EQ(Lines()[1], "Recording started");
}

// The recorder survives a scene load in the middle of a recording. The new scene brings its own
// instance, which logs its line, finds the first one and goes, while image numbers run on from 1
// to 2 without a gap.
TEST_F(FotaroScenario, SecondInstanceAfterASceneLoadRemovesItselfAndTheRecordingGoesOn) {
    Load("");
    // The different rate marks the second instance, so the check at the end can tell which of the
    // two was kept.
    const std::string second = WriteScene("second.json", SceneText(R"(, "captureFPS": 60)"));
    Frame({"9"});
    Frame();  // frame 0
    engine->RequestSceneLoad(second);
    Frame();  // frame 1, then the load
    EXPECT_FLOAT_EQ(engine->GetTime().GetTimeSinceSceneLoad(), 0.0f);
    Frame();  // the new scene's instance starts and goes; frame 2
    // The first step after the load is still 1/30 s: loading a scene does not reset the capture
    // rate.
    EXPECT_FLOAT_EQ(engine->GetTime().GetTimeSinceSceneLoad(), 1.0f / 30.0f);
    Frame({"9"});  // frame 3, stop

    const std::vector<std::string> expected = {
        kExists,
        "Recording started",
        "FOTARO REC: [1 frames] [0:00.03 Playback time at 30 FPS]",
        "FOTARO REC: [2 frames] [0:00.07 Playback time at 30 FPS]",
        kExists,
        "FOTARO REC: [3 frames] [0:00.10 Playback time at 30 FPS]",
        "FOTARO REC: [4 frames] [0:00.13 Playback time at 30 FPS]",
        "Recording finished - 4 frames saved to: " + kFolder,
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(List(kFolder), (std::vector<std::string>{"Audio_12182017-003912.wav", "Cap_00000000.png", "Cap_00000001.png",
                                                      "Cap_00000002.png", "Cap_00000003.png"}));
    // One recorder in the new scene: the survivor, with its own settings.
    const auto recorders = engine->GetScene().FindAll<Fotaro>();
    ASSERT_EQ(recorders.size(), 1u);
    EXPECT_EQ(recorders[0], Fotaro::fotaro.Get());
    EXPECT_EQ(recorders[0]->captureFPS, 30);
    EXPECT_EQ(engine->GetScene().GetName(), "second");
}

// Three instances in one scene cover two cases. The second component on First shares its object
// with the survivor and so removes just itself; the one on Second takes its object with it.
TEST_F(FotaroScenario, ALaterInstanceInTheSameSceneRemovesItsObjectOnly) {
    LoadScene(WriteScene("scene.json", R"({"objects": [
        {"name": "First", "components": [{"type": "Fotaro"}, {"type": "Fotaro", "captureFPS": 60}]},
        {"name": "Second", "components": [{"type": "Fotaro"}]}]})"));
    Frame();
    EXPECT_EQ(Lines(), (std::vector<std::string>{kExists, kExists, kExists}));
    EXPECT_EQ(engine->GetScene().FindObject("Second"), nullptr);
    platform::SceneObject* first = engine->GetScene().FindObject("First");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetComponents<Fotaro>().size(), 1u);
    EXPECT_EQ(first->GetComponent<Fotaro>(), Fotaro::fotaro.Get());
    // The survivor has the default rate and not 60, so it is the first of the two components.
    EXPECT_EQ(Live().captureFPS, 30);
    EXPECT_TRUE(first->SurvivesSceneLoads());
}

// Camera samples are taken while events are on. Here they are switched on after both images, so
// the log holds no camera lines, yet it is still written with the end at 2/30 s.
TEST_F(FotaroScenario, EventsSwitchedOnOnlyBeforeTheStopGiveJustTheEndLines) {
    Load("");
    Frame({"9"});
    Frame();
    Frame();
    Live().recordAudioEvents = true;
    // Called between frames, so no further image is added, unlike a stop by key.
    Live().StopRecording();
    EXPECT_EQ(ReadFile(kEventLog), "2,END,0.06666667\n2,SAVEPATH," + kFolder);
    EXPECT_EQ(StoredKey(), kEventLog);
}

// The switch is read again at the stop: when it is off then, no log file is written and no key is
// stored, even though events were collected. The collected lists stay as they were.
TEST_F(FotaroScenario, EventsSwitchedOffBeforeTheStopWriteNothingAndKeepTheLists) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    Frame();
    Live().RecordAudioClip("hit", {1, 2, 3});
    Frame();
    Live().recordAudioEvents = false;
    Frame({"9"});
    EXPECT_EQ(List(kFolder),
              (std::vector<std::string>{"Audio_12182017-003912.wav", "Cap_00000000.png", "Cap_00000001.png", "Cap_00000002.png"}));
    EXPECT_EQ(StoredKey(), "<unset>");
    // Three images but two samples: frame 2 was captured after the switch went off.
    EXPECT_EQ(Live().camTimes, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(Live().audioClips, (std::vector<std::string>{"hit"}));
    for (const std::string& line : Lines()) {
        EXPECT_EQ(line.rfind("AUDIO RECORD", 0), std::string::npos);
    }
}

// No image exists yet, so the sound is logged without a camera line, and the end lines carry frame
// 0 and time 0. The sound file is written all the same.
TEST_F(FotaroScenario, StopInTheFrameOfTheStartWritesNoFrameAndAnEmptyLog) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    Live().RecordAudioClip("boom", {0.1f, -10.0f, 359.9999f});
    Live().StopRecording();
    EXPECT_EQ(ReadFile(kEventLog), "0,AUDIO,boom,0.1,-10,359.9999,0\n0,END,0\n0,SAVEPATH," + kFolder);
    EXPECT_EQ(List(kFolder), (std::vector<std::string>{"AudioData_12182017-003912.txt", "Audio_12182017-003912.wav"}));
    EXPECT_EQ(Lines().back(), "Recording finished - 0 frames saved to: " + kFolder);
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 0);
}

// Stopping while idle does nothing and logs nothing. Starting twice logs a complaint, and the
// running recording goes on.
TEST_F(FotaroScenario, CallsThatChangeNothing) {
    Load("");
    Frame();
    Live().StopRecording();  // idle: nothing, no line
    EXPECT_EQ(Lines(), (std::vector<std::string>{kExists}));
    Live().StartRecording();
    Live().StartRecording();
    EXPECT_EQ(Lines(), (std::vector<std::string>{kExists, "Recording started", "Fotaro - Already recording!"}));
    EXPECT_TRUE(Live().recording);
}

// The stamp does not change between the two recordings, so the second finds its folder taken and
// adds -2 to the names of its folder, event log and sound file.
TEST_F(FotaroScenario, RecordingsStartedInTheSameSecondGetTheirOwnFolders) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    Frame({"9"});
    Frame({"9"});
    Frame();
    Frame({"9"});
    const std::string second = kFolder + "-2";
    EXPECT_EQ(Lines().back(), "Recording finished - 2 frames saved to: " + second);
    EXPECT_EQ(List(kFolder), (std::vector<std::string>{"AudioData_12182017-003912.txt", "Audio_12182017-003912.wav", "Cap_00000000.png"}));
    EXPECT_EQ(List(second), (std::vector<std::string>{"AudioData_12182017-003912-2.txt", "Audio_12182017-003912-2.wav",
                                                      "Cap_00000000.png", "Cap_00000001.png"}));
    // The second log begins again at frame 0 and time 0 and holds no lines of the first.
    EXPECT_EQ(ReadFile(second + "/AudioData_12182017-003912-2.txt"),
              "0,CAM,0,0,-10,0,0,0,0\n1,CAM,0,0,-10,0,0,0,0.03333334\n2,END,0.06666667\n2,SAVEPATH," + second);
    // The key follows the latest recording, while the first log on disk stays as it was.
    EXPECT_EQ(StoredKey(), second + "/AudioData_12182017-003912-2.txt");
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,-10,0,0,0,0\n1,END,0.03333334\n1,SAVEPATH," + kFolder);
}

// The suffix is for folders that hold something; an empty one is taken as it is, even if the
// recorder did not create it.
TEST_F(FotaroScenario, AnEmptyFolderOfThatNameIsReused) {
    std::filesystem::create_directories(dir / ("out/" + kFolder));
    Load("");
    Frame({"9"});
    EXPECT_EQ(Live().videoPath, kFolder);
}

// Both folders are blocked by plain files put there before the run. Each key press gives one error
// that names the path, and no line claims that a recording began.
TEST_F(FotaroScenario, FoldersBlockedByFilesAreReportedAndTheGameRunsOn) {
    dir.Write("out/FotaroScreenshots", "not a folder");
    dir.Write("out/" + kFolder, "not a folder");
    Load("");
    Frame({"0"});
    Frame({"9"});
    Frame();
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Fotaro - screenshot not saved, cannot create its folder: " + (dir / "out/FotaroScreenshots") +
                             ": a file stands where the folder should be");
    EXPECT_EQ(errors[1], "Fotaro - recording not started, cannot create its folder: " + (dir / ("out/" + kFolder)) +
                             ": a file stands where the folder should be");
    EXPECT_EQ(Lines(), (std::vector<std::string>{kExists}));
    EXPECT_FALSE(Live().recording);
    // A start that fails must leave the capture rate alone, or the game would run on capture time
    // with no recording to end it.
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 0);
}

// The key is stored although the write fails, so it names a file that is not there; a warning says
// so. The recording still finishes and counts its frame.
TEST_F(FotaroScenario, AnEventLogThatCannotBeWrittenIsReportedAfterTheKeyIsSet) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    // Made after the start, because a folder that already holds something would send the recording
    // to a numbered name.
    std::filesystem::create_directories(dir / ("out/" + kEventLog));  // a folder where the file should go
    Frame({"9"});
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // The system's own reason follows this prefix, so it is left out of the comparison.
    EXPECT_EQ(errors[0].rfind("Fotaro - event log not saved: " + (dir / ("out/" + kEventLog)) + ": ", 0), 0u);
    EXPECT_EQ(StoredKey(), kEventLog);
    EXPECT_EQ(Lines().back(), "Recording finished - 1 frames saved to: " + kFolder);
    EXPECT_EQ(Lines(LogLevel::Warning),
              (std::vector<std::string>{"Fotaro - FotaroRecordedAudioDataPath names a file that was not written: " +
                                        kEventLog}));
}

// Separates the images asked for from the images written: three are requested, two fail, and the
// game keeps running.
TEST_F(FotaroScenario, FramesThatCannotBeWrittenAreCountedAfterTheFinishedLine) {
    Load("");
    Frame({"9"});
    // Folders where frames 1 and 2 should go: their renames fail, as on a full disk.
    std::filesystem::create_directories(dir / ("out/" + kFolder + "/Cap_00000001.png"));
    std::filesystem::create_directories(dir / ("out/" + kFolder + "/Cap_00000002.png"));
    Frame();
    Frame();
    Frame({"9"});
    // The finished line counts the frames requested; once the last frame's file is done (at the end of the
    // stopping frame) one more line counts the files that are missing. Each failed file also has its line.
    EXPECT_EQ(Lines().back(), "Recording finished - 3 frames saved to: " + kFolder);
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].rfind("screen capture failed: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("screen capture failed: ", 0), 0u);
    EXPECT_EQ(errors[2], "Fotaro - 2 of 3 frames could not be written to: " + kFolder);
    // The count comes last in the whole log, after the finished line, since it has to wait for the
    // last image's outcome.
    EXPECT_EQ(engine->GetLog().GetLines().back().text, errors[2]);
    EXPECT_EQ(List(kFolder),
              (std::vector<std::string>{"Audio_12182017-003912.wav", "Cap_00000000.png", "Cap_00000001.png", "Cap_00000002.png"}));
}

// A temporary name ends in .tmp, a process number, an underscore and a counter. It is removed when
// no process of that number runs. Kept are names of this process and of process 1, which both
// exist, and names that do not fit the form.
TEST_F(FotaroScenario, StaleTemporariesOfGoneWritersAreRemovedWhenAFolderIsOpened) {
    const std::string own = ".tmp" + std::to_string(getpid()) + "_0";
    const std::vector<std::string> kept = {"Shot.png" + own, "Shot.png.tmp1_0", "notes.tmp", "a.tmp12_x"};
    for (const std::string& name : kept) {
        dir.Write("out/FotaroScreenshots/" + name, "x");
    }
    dir.Write("out/FotaroScreenshots/Screenshot_1.png.tmp999999999_3", "x");  // no such process
    dir.Write("out/" + kFolder + "/Cap_00000007.png.tmp999999998_12", "x");
    Load("");
    // Both keys in one frame, so both folders are opened and cleaned.
    Frame({"0", "9"});
    // Waits for the screenshot to be written, so that the listing does not catch it half done.
    platform::FrameCapture::Of(*engine).Flush();
    std::vector<std::string> left = List("FotaroScreenshots");
    ASSERT_EQ(left.size(), kept.size() + 1);
    // The new screenshot sorts before the kept files, because "Sc" comes before "Sh" and before
    // lower-case names. Once it is taken off, the rest must equal the kept list.
    EXPECT_EQ(left[0].rfind("Screenshot_", 0), 0u);
    left.erase(left.begin());
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(Live().videoPath, kFolder);  // only stale temporaries in it: the folder counts as free
    EXPECT_TRUE(List(kFolder).empty());
    EXPECT_EQ(Lines(LogLevel::Warning),
              (std::vector<std::string>{
                  "Fotaro - removed 1 temporary files an interrupted run left in: FotaroScreenshots",
                  "Fotaro - removed 1 temporary files an interrupted run left in: " + kFolder}));
}

// Cleaning happens when a run first opens a folder. The memory of that belongs to the engine and
// not to the process, which the second pass shows by cleaning again after the restart.
TEST_F(FotaroScenario, EachEngineCleansTheFoldersItOpensOnce) {
    // Two runs in one process into the same capture root: the second engine opens the folder for the
    // first time in its run and cleans what an interrupted writer left since the first one.
    for (int run = 1; run <= 2; ++run) {
        if (run == 2) {
            Restart();
        }
        // Planted before the scene loads, with a different counter in each pass, so there is
        // exactly one file to remove per run.
        dir.Write("out/FotaroScreenshots/Screenshot_1.png.tmp999999999_" + std::to_string(run), "x");
        Load("");
        Frame({"0"});
        Frame({"0"});  // a second open in the same run finds nothing to clean
        platform::FrameCapture::Of(*engine).Flush();
        EXPECT_EQ(Lines(LogLevel::Warning),
                  (std::vector<std::string>{
                      "Fotaro - removed 1 temporary files an interrupted run left in: FotaroScreenshots"}))
            << "run " << run;
        // Temporaries of the run's own two screenshots must be gone as well, once they have been
        // flushed.
        for (const std::string& name : List("FotaroScreenshots")) {
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << "run " << run << ": " << name;
        }
    }
}

// One place where a link stands instead of a folder, with the key that makes the recorder open it
// and the start of the error line it must give.
struct LinkCase {
    // Also becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* link;  ///< planted under the capture root, pointing to a folder outside it
    const char* key;
    const char* error;
};
// Failures and test lists show the case by its name.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class FotaroLinks : public FotaroScenario, public ::testing::WithParamInterface<LinkCase> {};

// The link leads to a real, empty folder, so following it would succeed and leave a file there.
// One error line and a folder that is still empty show that the link was not followed.
TEST_P(FotaroLinks, AreRefusedWithOneLineAndNothingLandsElsewhere) {
    const LinkCase& c = GetParam();
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / ("out/" + std::string(c.link)));
    Load("");
    Frame({c.key});
    // One more frame, in which a recording that had started after all would capture an image.
    Frame();
    EXPECT_EQ(Lines(LogLevel::Error),
              (std::vector<std::string>{std::string(c.error) + (dir / ("out/" + std::string(c.link))) +
                                        ": a symbolic link stands where the folder should be; files are not "
                                        "written through links"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Planted, FotaroLinks,
    ::testing::Values(LinkCase{"Screenshots", "FotaroScreenshots", "0",
                               "Fotaro - screenshot not saved, cannot create its folder: "},
                      LinkCase{"Recording", "FotaroRecording_12182017-003912", "9",
                               "Fotaro - recording not started, cannot create its folder: "}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The folder is fine at the start and replaced later, so checking it once is not enough: the image
// and the sound written at the stop must both notice the link.
TEST_F(FotaroScenario, ARecordingFolderSwappedForALinkMidRecordingGetsNoFrames) {
    Load("");
    Frame({"9"});
    Frame();
    Frame();
    // Without the wait, the first two images might still be on their way when the folder is moved,
    // and the lost count would vary.
    platform::FrameCapture::Of(*engine).Flush();  // frames 0 and 1 on disk
    std::filesystem::create_directories(dir / "elsewhere");
    std::filesystem::rename(dir / ("out/" + kFolder), dir / "moved");
    std::filesystem::create_directory_symlink(dir / "elsewhere", dir / ("out/" + kFolder));
    Frame({"9"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "elsewhere"));
    const auto errors = Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 3u);
    // The sound is saved at the stop, while frame 2's image is finished at the end of that frame,
    // hence the order of the errors.
    EXPECT_EQ(errors[0].rfind("Fotaro - sound not saved: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], "screen capture failed: " + (dir / ("out/" + kFolder + "/Cap_00000002.png")) +
                             ": its folder is a symbolic link; files are not written through links");
    // Frames 0 and 1 were written (and moved away with the folder); only frame 2 was lost.
    EXPECT_EQ(errors[2], "Fotaro - 1 of 3 frames could not be written to: " + kFolder);
}

// The lost count must come from the results of the writes. In the first case a file of each
// frame's name can be found through the link, yet frame 2 was lost; in the second, frame 0 is
// missing from the folder although it was written.
TEST_F(FotaroScenario, LostFramesAreCountedFromTheWriterNotFromFilesOfTheirNames) {
    struct Case {
        const char* name;
        bool swapForDecoys;  ///< the folder becomes a link to files of every frame's name; frame 2 fails
        bool deleteFirst;    ///< frame 0, written, is deleted before the stop
        int32_t lost;        ///< frames the count line names (0: no line)
    } cases[] = {
        {"decoys", true, false, 1},
        {"deleted after writing", false, true, 0},
    };
    for (const Case& k : cases) {
        // A new engine starts with an empty log, so one case's count line cannot be mistaken for
        // the next one's.
        Restart();
        Load("");
        Frame({"9"});
        const std::string folder = Live().videoPath;  // a later case of this process takes a numbered one
        const std::filesystem::path path = dir / ("out/" + folder);
        const std::filesystem::path decoys = dir / ("decoys_" + std::string(k.name));
        Frame();
        Frame();
        platform::FrameCapture::Of(*engine).Flush();  // frames 0 and 1 on disk
        if (k.swapForDecoys) {
            std::filesystem::rename(path, decoys);
            // Stands in for the image that will fail. The first two names are already there, moved
            // along with the folder.
            dir.Write(decoys.filename().string() + "/Cap_00000002.png", "x");
            std::filesystem::create_directory_symlink(decoys, path);
        }
        if (k.deleteFirst) {
            ASSERT_TRUE(std::filesystem::remove(path / "Cap_00000000.png")) << k.name;
        }
        Frame({"9"});
        // Just the count lines are kept, since the swapped folder leads to other errors as well.
        std::vector<std::string> countLines;
        for (const std::string& e : Lines(LogLevel::Error)) {
            if (e.find("frames could not be written") != std::string::npos) {
                countLines.push_back(e);
            }
        }
        std::vector<std::string> expected;
        if (k.lost > 0) {
            expected.push_back("Fotaro - " + std::to_string(k.lost) + " of 3 frames could not be written to: " + folder);
        }
        EXPECT_EQ(countLines, expected) << k.name;
    }
}

// The rate is settled once at the start: 0 gives 30 and a warning. Later changes leave the
// engine's rate alone and reach only the playback time, where -5 also counts as 30: two frames
// give 2/30 = 0.07 s, and three frames at 60 give 3/60 = 0.05 s.
TEST_F(FotaroScenario, CaptureRateBelowOneFallsBackToThirty) {
    Load(R"(, "captureFPS": 0)");
    Frame({"9"});
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 30);
    Frame();
    Live().captureFPS = -5;
    Frame();
    Live().captureFPS = 60;  // only the playback time follows a change during a recording
    Frame();
    EXPECT_EQ(engine->GetTime().GetCaptureFrameRate(), 30);
    const std::vector<std::string> expected = {
        kExists,
        "Recording started",
        "FOTARO REC: [1 frames] [0:00.03 Playback time at 30 FPS]",
        "FOTARO REC: [2 frames] [0:00.07 Playback time at 30 FPS]",
        "FOTARO REC: [3 frames] [0:00.05 Playback time at 60 FPS]",
    };
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Lines(LogLevel::Warning),
              (std::vector<std::string>{"Fotaro - captureFPS 0 is below 1; capturing at 30 FPS"}));
}

// No camera has been seen yet, so the last known pose is all zeros. Two samples are taken, but the
// warning comes once.
TEST_F(FotaroScenario, WithoutAMainCameraSamplesRepeatTheLastKnownPose) {
    Load(R"(, "recordAudioEvents": true)", false);
    Frame({"9"});
    Frame();
    Frame({"9"});
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,0,0,0,0,0\n1,CAM,0,0,0,0,0,0,0.03333334\n2,END,0.06666667\n2,SAVEPATH," +
                                       kFolder);
    EXPECT_EQ(Lines(LogLevel::Warning),
              (std::vector<std::string>{"Fotaro - no main camera; camera samples repeat the last known pose"}));
}

// The camera is moved after the starting frame, and sample 0 already shows the new pose, so poses
// are read at the capture and not at the start.
TEST_F(FotaroScenario, CameraSamplesFollowTheMainCamera) {
    Load(R"(, "recordAudioEvents": true)");
    Frame({"9"});
    platform::SceneObject* cam = engine->GetScene().FindObject("Cam");
    cam->GetTransform().SetPosition({1.5f, -2.0f, -10.0f});
    cam->GetTransform().SetEulerAngles({0.0f, 0.0f, 90.0f});
    Frame();
    Frame({"9"});
    const std::string text = ReadFile(kEventLog);
    // Cuts the text at the first line break, which leaves the sample of frame 0.
    EXPECT_EQ(text.substr(0, text.find('\n')), "0,CAM,1.5,-2,-10,0,0,90,0");
}

// The recorder's type runs first in the regular phase: a camera that an object listed before the recorder
// spins by 3 degrees a frame is sampled as it was before that frame's spin.
TEST_F(FotaroScenario, CameraSamplesComeBeforeTheFramesSpinWhateverTheSceneOrder) {
    // The camera object is listed first on purpose: if list order decided, its spin would come
    // before the sample.
    LoadScene(WriteScene("scene.json", R"({"display": {"width": 8, "height": 6}, "objects": [
        {"name": "Cam", "tag": "MainCamera", "rotation": [0, 0, 28.8],
         "components": [{"type": "Camera", "orthographic": true}, {"type": "Rotate", "m_RotationSpeed": [0, 0, 90]}]},
        {"name": "Recorder", "components": [{"type": "Fotaro", "recordAudioEvents": true}]}]})"));
    // The starting frame has no capture rate yet, so it needs this delta to turn the camera by 90
    // / 30 = 3 degrees as the later ones do. The samples are then 31.8, 34.8 and 37.8; a sample
    // taken after the spin would begin at 34.8.
    engine->GetTime().SetFrameDelta(1.0f / 30.0f);
    Frame({"9"});  // spins to 31.8 and starts
    Frame();
    Frame();
    Frame({"9"});
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,0,0,0,31.8,0\n"
                                   "1,CAM,0,0,0,0,0,34.8,0.03333334\n"
                                   "2,CAM,0,0,0,0,0,37.8,0.06666667\n"
                                   "3,END,0.1\n"
                                   "3,SAVEPATH," +
                                       kFolder);
}

// The level time is added in hundredths of a second without a decimal point, so 12.34 s becomes
// 1234.
TEST_F(FotaroScenario, NowStringStampsWithAndWithoutLevelTime) {
    Load("");
    engine->GetTime().SetFrameDelta(12.34f);
    Frame();
    EXPECT_EQ(Live().NowString(false), "12182017-003912");
    EXPECT_EQ(Live().NowString(true), "12182017-003912-1234");
}

// Frames are divided by the rate and split into minutes and seconds: 3645 / 30 = 121.5 s gives
// 2:01.50, and 299 / 30 = 9.967 s rounds to 9.97.
TEST(FotaroPlaybackTime, MinutesAndTwoDecimalSeconds) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0:00.00"},    {1, "0:00.03"},    {45, "0:01.50"},   {300, "0:10.00"},
        {1800, "1:00.00"}, {1830, "1:01.00"}, {3645, "2:01.50"}, {299, "0:09.97"},
    };
    // The text depends on the fields alone, so the recorder needs neither an object nor an engine
    // here.
    Fotaro f;
    for (const auto& [frames, text] : cases) {
        f.frameNum = frames;
        EXPECT_EQ(f.FrameCountToPlaybackTime(), text) << frames;
    }
    // Seconds that round up to 10 keep the zero the whole seconds call for.
    f.captureFPS = 1000;
    // 9999 / 1000 = 9.999 s has 9 whole seconds, which asks for a leading zero, and then rounds to
    // 10.00, so three digits stand before the point.
    f.frameNum = 9999;
    EXPECT_EQ(f.FrameCountToPlaybackTime(), "0:010.00");
    // A rate of 0 is not divided by; 30 is used, so 45 frames give 1.50 s.
    f.captureFPS = 0;
    f.frameNum = 45;
    EXPECT_EQ(f.FrameCountToPlaybackTime(), "0:01.50");
}

} // namespace

// Sounds that the scene plays reach the live recorder by themselves: each lands in the frame it started.
TEST_F(FotaroScenario, SoundsAndMusicPlayedByTheSceneAreLoggedInTheirFrames) {
    // A short clip of 400 samples at 8000 Hz, 0.05 s long. It is written to the folder the scene
    // file goes to, so the scene can name it without a path.
    platform::AudioClip clip;
    clip.sampleRate = 8000;
    clip.channels = 1;
    clip.samples.assign(400, 0.25f);
    ASSERT_EQ(platform::WavFile::Write16(dir / "hit.wav", clip).GetMessage(), "");
    ASSERT_EQ(platform::WavFile::Write16(dir / "theme.wav", clip).GetMessage(), "");
    LoadScene(WriteScene("scene.json", R"({"display": {"width": 8, "height": 6}, "objects": [
      {"name": "Cam", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 1}]},
      {"name": "Recorder", "components": [{"type": "Fotaro", "recordAudioEvents": true}]},
      {"name": "Gun", "position": [1.5, 2, 0], "components": [{"type": "StateMachine", "name": "M", "states": [
        {"name": "A", "actions": [{"type": "StartRecording"}, {"type": "PlaySound", "clip": "hit.wav"},
                                  {"type": "Wait", "seconds": 0.05, "finishEvent": "GO"}], "transitions": {"GO": "B"}},
        {"name": "B", "actions": [{"type": "PlayMusic", "music": "theme.wav"},
                                  {"type": "PlaySound", "clip": "hit.wav", "volume": 0.5},
                                  {"type": "Wait", "seconds": 0.05, "finishEvent": "GO"}], "transitions": {"GO": "C"}},
        {"name": "C", "actions": [{"type": "StopMusic", "fade": 0}]}]}]}]})"));
    // Here an action starts the recording before the recorder's step of the first frame, so that
    // frame is captured too and five frames give five images. The first frame still has its step
    // of 1/60 s and the other four take 1/30 s, which puts the end at 0.0167 + 4 * 0.0333 = 0.15
    // s.
    for (int i = 0; i < 5; ++i) {
        Frame();
    }
    // Called after the fifth frame, so the music's stop and the end lines carry number 5, one past
    // the last image.
    Live().StopRecording();
    // The first sound in the frame that started the recording, before image 0; music and the second sound
    // on entering B; the music's stop after the last image.
    EXPECT_EQ(ReadFile(kEventLog), "0,CAM,0,0,-10,0,0,0,0\n"
                                   "0,AUDIO,hit.wav,1.5,2,0,0\n"
                                   "1,CAM,0,0,-10,0,0,0,0.01666667\n"
                                   "2,CAM,0,0,-10,0,0,0,0.05\n"
                                   "3,CAM,0,0,-10,0,0,0,0.08333334\n"
                                   "3,AUDIO,music play theme.wav,0,0,0,0.08333334\n"
                                   "3,AUDIO,hit.wav,1.5,2,0,0.08333334\n"
                                   "4,CAM,0,0,-10,0,0,0,0.1166667\n"
                                   "5,AUDIO,music stop theme.wav,0,0,0,0.15\n"
                                   "5,END,0.15\n"
                                   "5,SAVEPATH,FotaroRecording_12182017-003912");
}
