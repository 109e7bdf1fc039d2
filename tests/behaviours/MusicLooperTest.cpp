// MusicLooper in scenes: its fade lengths on the shared player, loading its music, the loop seam end to end.
#include "behaviours/MusicLooper.h"

#include <gtest/gtest.h>

#include <sstream>

#include "../support/TempDir.h"
#include "app/AllTypes.h"
#include "app/Runner.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/SimulatedMusicOutput.h"
#include "platform/audio/WavFile.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"

using game::MusicLooper;
using platform::MusicPlayer;
using platform::MusicState;
using testsupport::TempDir;

namespace {

// Exercises MusicLooper from scene JSON down to the rendered samples. Scenario writes a WAV whose
// samples reveal their own frame index, loads a one-object scene that plays it, and hands out the
// engine's shared player. The playing tests run one engine frame so that the music starts, call
// the looper's operations, and pull frames from the simulated output to measure fades and check
// the loop seam. The last two tests go through app::CheckScene instead and compare the problems it
// reports for bad music entries.
constexpr int32_t kRate = 48000;
// One second of music. The loop ends used below depend on this length: 40000 lies inside the file,
// 48001 is one frame past its end.
constexpr int32_t kFrames = 48000;

/// Writes a mono 16-bit WAV whose frame i holds (i mod 30000) / 32768 exactly.
void WriteIndexWav(const std::string& path) {
    // The path may lie in a folder that a fresh temporary directory does not have yet, such as
    // music/.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    platform::AudioClip clip;
    clip.sampleRate = kRate;
    clip.channels = 1;
    for (int32_t i = 0; i < kFrames; ++i) {
        // The modulo keeps the 16-bit value at 29999 or less, so nothing clips. Scaling is by
        // 32767 here but by 32768 in IndexSample: the exact comparisons rely on the file storing
        // the whole number i % 30000.
        clip.samples.push_back(static_cast<float>(i % 30000) / 32767.0f);
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_EQ(platform::WavFile::Write16(path, clip).GetMessage(), "");
}

// Values repeat after 30000 frames, yet the frames around the seam stay distinct: 39999 gives 9999
// / 32768, 40000 would give 10000 / 32768, and 1000 gives 1000 / 32768.
float IndexSample(int32_t frame) { return static_cast<float>(frame % 30000) / 32768.0f; }

// Members are destroyed in reverse order, so the engine and its scene go before the registry and
// the folder they were loaded from. The looper belongs to the scene; the pointer here is only
// borrowed.
struct Scenario {
    TempDir dir;
    platform::Registry registry;
    platform::Engine engine;
    MusicLooper* looper = nullptr;

    // The argument is pasted into the scene as raw JSON, so it can be an object, a quoted file
    // name or null.
    explicit Scenario(
        const std::string& music = R"({"file": "music/theme.wav", "loopStart": 1000, "loopEnd": 40000})") {
        app::RegisterAllTypes(registry);
        // The WAV has to exist before the scene is loaded, because loading checks the music file.
        // Its path is given relative to the scene's folder.
        WriteIndexWav(dir / "music/theme.wav");
        const std::string scene = dir.Write("scene.json", R"({"objects": [
            {"name": "Music", "components": [{"type": "MusicLooper", "musicFile": )" + music + R"(}]}]})");
        auto loaded = platform::SceneLoader::Load(engine, registry, scene);
        // A constructor cannot use ASSERT, which returns a value-less result, so a failed load is
        // recorded and looper stays null.
        EXPECT_TRUE(loaded.scene) << (loaded.diagnostics.empty() ? "" : loaded.diagnostics[0].ToString());
        if (loaded.scene) {
            engine.SetScene(std::move(loaded.scene));
            looper = engine.GetScene().FindAll<MusicLooper>().front();
        }
    }
    MusicPlayer& Player() { return MusicPlayer::Shared(engine); }
    // Pulls frames straight from the output, which moves the music on without running an engine
    // frame.
    std::vector<float> Render(int32_t frames) { return Player().GetSimulatedOutput()->Render(frames); }
    /// Frames rendered one at a time until the player stops fading (or 100000 frames).
    int32_t FramesUntilSteady() {
        int32_t n = 0;
        // The limit makes a fade that does not end show up as a wrong count instead of a hang; the
        // longest fade expected here is 24000 frames. A player that is not fading gives 0.
        while (Player().IsFading() && n < 100000) {
            Render(1);
            ++n;
        }
        return n;
    }
};

} // namespace

TEST(MusicLooper, StartsItsMusicAtFullVolumeAtOnce) {
    Scenario s;
    ASSERT_NE(s.looper, nullptr);
    // Loading and setting the scene does not start the music; the first engine frame does.
    EXPECT_EQ(s.Player().GetState(), MusicState::Stopped);
    s.engine.RunFrame();
    EXPECT_EQ(s.Player().GetState(), MusicState::Playing);
    EXPECT_EQ(s.Player().GetMusic(), s.looper->musicFile);
    EXPECT_EQ(s.Player().GetMusic()->loopStart, 1000);
    EXPECT_EQ(s.Player().GetMusic()->loopEnd, 40000);
    EXPECT_FALSE(s.Player().IsFading());
    EXPECT_EQ(s.Player().GetVolume(), 1.0f);
    EXPECT_EQ(s.Player().GetPosition(), 800);  // one 1/60 s frame of samples went out
    // The position names the frame that plays next, so after 800 frames (0 to 799) the next sample
    // is that of frame 800. Any gain below 1 would change its value.
    EXPECT_EQ(s.Render(1)[0], IndexSample(800));
}

TEST(MusicLooper, FadeLengthsOfItsOperations) {
    // Frames each operation fades over at 48 kHz: 0.055 s = 2640 frames; the default follows the player.
    struct Row {
        const char* name;
        void (MusicLooper::*op)();
        float defaultFade;
        int32_t fadeFrames;
        MusicState after;
    };
    // Pause and Stop keep 2640 frames although the default is 0.5 s. PauseFade takes the default:
    // 0.5 * 48000 = 24000, and 0.125 * 48000 = 6000 once it has been changed.
    const Row rows[] = {
        {"Pause", &MusicLooper::Pause, 0.5f, 2640, MusicState::Paused},
        {"PauseFade", &MusicLooper::PauseFade, 0.5f, 24000, MusicState::Paused},
        {"PauseFade after a change", &MusicLooper::PauseFade, 0.125f, 6000, MusicState::Paused},
        {"Stop", &MusicLooper::Stop, 0.5f, 2640, MusicState::Stopped},
    };
    for (const Row& r : rows) {
        // Each row needs a player that is playing, and the row before leaves its own paused or
        // stopped.
        Scenario s;
        s.engine.RunFrame();
        s.Player().SetDefaultFadeLength(r.defaultFade);
        (s.looper->*r.op)();
        // The operation only begins the fade: the state stays Playing until the last faded frame
        // is out, then changes to the row's final state.
        EXPECT_EQ(s.Player().GetState(), MusicState::Playing) << r.name;
        EXPECT_EQ(s.FramesUntilSteady(), r.fadeFrames) << r.name;
        EXPECT_EQ(s.Player().GetState(), r.after) << r.name;
        EXPECT_EQ(s.Player().GetVolume(), 0.0f) << r.name;
    }
}

TEST(MusicLooper, ResumeComesBackAtOnceAndResumeFadeOverTheCurrentDefault) {
    Scenario s;
    s.engine.RunFrame();
    s.looper->Pause();
    s.FramesUntilSteady();
    // Read after the fade, since the music may move on while it fades; Resume has to continue from
    // exactly this frame.
    const int32_t pausedAt = s.Player().GetPosition();
    s.looper->Resume();
    EXPECT_EQ(s.Player().GetState(), MusicState::Playing);
    EXPECT_FALSE(s.Player().IsFading());
    EXPECT_EQ(s.Player().GetVolume(), 1.0f);
    EXPECT_EQ(s.Render(1)[0], IndexSample(pausedAt));  // full volume from the first sample on

    s.Player().SetDefaultFadeLength(0.25f);
    s.looper->PauseFade();
    EXPECT_EQ(s.FramesUntilSteady(), 12000);
    // Changed while paused, to show that ResumeFade uses the default of the moment it is called:
    // 0.0625 * 48000 = 3000 frames, not the 12000 of the fade out. Half of them, 1500, bring the
    // volume to 0.5.
    s.Player().SetDefaultFadeLength(0.0625f);
    s.looper->ResumeFade();
    EXPECT_EQ(s.Player().GetVolume(), 0.0f);
    s.Render(1500);
    EXPECT_EQ(s.Player().GetVolume(), 0.5f);
    EXPECT_EQ(s.FramesUntilSteady(), 1500);
    EXPECT_EQ(s.Player().GetVolume(), 1.0f);
}

TEST(MusicLooper, TheSampleAfterTheLoopEndIsTheLoopStart) {
    Scenario s;
    s.engine.RunFrame();
    const int32_t pos = s.Player().GetPosition();
    // Enough for the rest of the first pass, one whole loop of 39000 frames and two frames more.
    // With pos 800 that is 78202 frames, and the seam falls at index 39200.
    const auto out = s.Render(40000 - pos + 2 + (40000 - 1000));
    const size_t end = static_cast<size_t>(40000 - pos);  // index of the frame after the loop's last
    EXPECT_EQ(out[end - 1], IndexSample(39999));
    EXPECT_EQ(out[end], IndexSample(1000));
    EXPECT_EQ(out[end + 1], IndexSample(1001));
    // Second time round the same seam.
    EXPECT_EQ(out[end + 38999], IndexSample(39999));
    // The loop end is exclusive, so a pass holds frames 1000 to 39999 and the second seam comes
    // 39000 frames after the first.
    EXPECT_EQ(out[end + 39000], IndexSample(1000));
}

TEST(MusicLooper, WithoutMusicThePlayerIgnoresTheRequest) {
    Scenario s("null");
    s.engine.RunFrame();
    EXPECT_EQ(s.Player().GetState(), MusicState::Stopped);
    // Counted before the calls below, so the single warning comes from the attempt to start
    // without music.
    EXPECT_EQ(s.engine.GetLog().GetTexts(platform::LogLevel::Warning).size(), 1u);
    s.looper->Pause();
    s.looper->Resume();
    s.looper->Stop();
    EXPECT_EQ(s.Player().GetState(), MusicState::Stopped);
}

namespace {

/// `check` refuses `scene`, naming each of `expected` and then `count` ("N problems found").
void ExpectProblems(const std::string& scene, const std::vector<std::string>& expected, const std::string& count) {
    std::ostringstream out, err;
    EXPECT_EQ(app::CheckScene(scene, out, err), 2);
    const std::string e = err.str();
    for (const std::string& problem : expected) {
        // Looks for each text anywhere in the output, so the order of the reports is not checked.
        // The count below is what catches an additional problem.
        EXPECT_NE(e.find(problem), std::string::npos) << problem << "\n in:\n" << e;
    }
    EXPECT_NE(e.find(count), std::string::npos) << e;
}

} // namespace

TEST(MusicLooper, BadMusicAssetsAreReportedWithTheirPlace) {
    TempDir dir;
    WriteIndexWav(dir / "theme.wav");
    // The header breaks off after the name of its format chunk, which is reported as having none.
    dir.Write("broken.wav", "RIFF....WAVEfmt ");
    dir.Write("empty.ogg", "OggS");
    const std::string scene = dir.Write("bad.json", R"({"objects": [
      {"name": "A", "components": [{"type": "MusicLooper", "musicFile": "missing.ogg"}]},
      {"name": "B", "components": [{"type": "MusicLooper", "musicFile": {"file": "broken.wav"}}]},
      {"name": "C", "components": [{"type": "MusicLooper", "musicFile": {"file": "theme.wav", "loopEnd": 48001}}]},
      {"name": "D", "components": [{"type": "MusicLooper",
                                    "musicFile": {"file": "theme.wav", "loopStart": 5, "loopEnd": 5}}]},
      {"name": "E", "components": [{"type": "MusicLooper",
                                    "musicFile": {"file": "theme.wav", "loop": 1, "loopStart": -1}}]},
      {"name": "F", "components": [{"type": "MusicLooper", "musicFile": {"file": "../outside.wav"}}]},
      {"name": "G", "components": [{"type": "MusicLooper", "musicFile": 3}]},
      {"name": "H", "components": [{"type": "MusicLooper", "musicFile": "empty.ogg"}]}
    ]})");
    // Problems are located by a JSON pointer that uses the object's index, so A is 0 and H is 7.
    // Eight objects give nine problems because E has two: an unknown key and a negative loop
    // start.
    const std::string p = scene + ": /objects/";
    ExpectProblems(scene, {
             p + "0/components/0/musicFile: asset file \"missing.ogg\" not found",
             p + "1/components/0/musicFile/file: cannot read music \"broken.wav\": no format chunk",
             p + "2/components/0/musicFile/loopEnd: loop end 48001 lies past the end of \"theme.wav\" "
                 "(48000 sample frames)",
             p + "3/components/0/musicFile/loopStart: loop start 5 must lie before the loop end 5",
             p + "4/components/0/musicFile/loop: unknown key of a music asset",
             p + "4/components/0/musicFile/loopStart: a sample frame index cannot be negative",
             p + "5/components/0/musicFile/file: asset path \"../outside.wav\" lies outside the scene's folder",
             p + "6/components/0/musicFile: expected a music asset",
             p + "7/components/0/musicFile: cannot read music \"empty.ogg\": not an Ogg Vorbis file",
         }, "9 problems found");
}

TEST(MusicLooper, SampleFrameIndicesReadAsWholeNumbersOfThirtyTwoBits) {
    TempDir dir;
    WriteIndexWav(dir / "theme.wav");
    // A and B have fractions, C is whole but above 2147483647, and D writes 1000 as 1e3, which is
    // accepted. Hence three problems from four objects.
    const std::string scene = dir.Write("frames.json", R"({"objects": [
      {"name": "A", "components": [{"type": "MusicLooper", "musicFile": {"file": "theme.wav", "loopStart": 2.5}}]},
      {"name": "B", "components": [{"type": "MusicLooper",
                                    "musicFile": {"file": "theme.wav", "loopStart": 3000000000.5}}]},
      {"name": "C", "components": [{"type": "MusicLooper", "musicFile": {"file": "theme.wav", "loopStart": 3e9}}]},
      {"name": "D", "components": [{"type": "MusicLooper", "musicFile": {"file": "theme.wav", "loopStart": 1e3}}]}
    ]})");
    const std::string p = scene + ": /objects/";
    ExpectProblems(scene, {
             p + "0/components/0/musicFile/loopStart: expected a whole number of sample frames",
             // A fraction however large, not a number out of range.
             p + "1/components/0/musicFile/loopStart: expected a whole number of sample frames",
             p + "2/components/0/musicFile/loopStart: number out of the range of a 32-bit integer "
                 "(-2147483648 to 2147483647)",
         }, "3 problems found");
}
