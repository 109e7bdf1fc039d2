/*
 * Exercises the music player that belongs to an engine, on its simulated output and on a real
 * device output. On the simulated output, playback advances either by running engine frames or by
 * rendering the output directly, so fades end at known frame counts. The device test uses only
 * zero-length fades and therefore does not wait for audio to pass. Refused requests and failed
 * devices show up as warnings in the engine's log.
 */
#include "platform/audio/MusicPlayer.h"

#include <gtest/gtest.h>

#include "platform/audio/SimulatedMusicOutput.h"
#include "platform/runtime/Engine.h"

using platform::AudioClip;
using platform::Engine;
using platform::IntroLoopMusic;
using platform::LogLevel;
using platform::MusicPlayer;
using platform::MusicState;

namespace {

// The loop bounds keep their defaults. With `frames` at 0 the clip exists but is empty, which the
// player has to refuse.
std::shared_ptr<IntroLoopMusic> Tone(int32_t rate, int32_t channels, int32_t frames) {
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = channels;
    clip->samples.assign(static_cast<size_t>(frames * channels), 0.5f);
    auto music = std::make_shared<IntroLoopMusic>();
    music->clip = clip;
    return music;
}

} // namespace

TEST(MusicPlayer, OneSharedInstancePerEngineAdvancedByTheEngineFrames) {
    Engine engine;
    engine.GetTime().SetFrameDelta(0.025f);  // 1200 frames at 48 kHz
    MusicPlayer& player = MusicPlayer::Shared(engine);
    EXPECT_EQ(&player, &MusicPlayer::Shared(engine));
    EXPECT_EQ(player.GetOutputName(), "simulated");

    player.Play(Tone(48000, 2, 48000), 0.1f);  // 4800 frames of fade-in
    engine.RunFrame();
    engine.RunFrame();
    // Two engine frames render 2 * 1200 = 2400 frames, half of the 4800-frame fade, so the volume
    // is 0.5.
    EXPECT_EQ(player.GetSimulatedOutput()->GetRenderedFrames(), 2400);
    EXPECT_EQ(player.GetVolume(), 0.5f);
    EXPECT_TRUE(player.IsFading());
    engine.RunFrame();
    engine.RunFrame();
    EXPECT_EQ(player.GetVolume(), 1.0f);
    EXPECT_FALSE(player.IsFading());
    EXPECT_EQ(player.GetPosition(), 4800);

    // The time scale does not slow the music down.
    engine.GetTime().SetTimeScale(0.0f);
    // With a time scale of 0 the frame still renders its 1200 frames: 4800 + 1200 = 6000.
    engine.RunFrame();
    EXPECT_EQ(player.GetPosition(), 6000);
}

TEST(MusicPlayer, DefaultFadeLengthIsUsedWhenNoneIsGiven) {
    Engine engine;
    MusicPlayer& player = MusicPlayer::Shared(engine);
    EXPECT_EQ(player.GetDefaultFadeLength(), MusicPlayer::kInitialDefaultFadeLength);
    // Negative and NaN lengths are refused and leave the earlier default in place.
    player.SetDefaultFadeLength(-1.0f);
    player.SetDefaultFadeLength(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(player.GetDefaultFadeLength(), MusicPlayer::kInitialDefaultFadeLength);
    player.SetDefaultFadeLength(0.01f);

    player.Play(Tone(1000, 1, 1000), 0.0f);
    // The simulated output exists only while the player uses it; GetSimulatedOutput gives null on
    // a device.
    platform::SimulatedMusicOutput& out = *player.GetSimulatedOutput();
    player.Pause();
    // The default of 0.01 s is 10 frames at 1000 Hz. Nine leave the player in Playing, and the
    // tenth completes the pause.
    out.Render(9);
    EXPECT_EQ(player.GetState(), MusicState::Playing);
    out.Render(1);
    EXPECT_EQ(player.GetState(), MusicState::Paused);
    player.Resume();
    // Half of the 10-frame fade-in, so the Stop that follows begins at 0.5 and still takes 10
    // frames.
    out.Render(5);
    EXPECT_EQ(player.GetVolume(), 0.5f);
    player.Stop();
    out.Render(10);
    EXPECT_EQ(player.GetState(), MusicState::Stopped);
}

TEST(MusicPlayer, EmptyRequestsAreIgnoredWithAWarning) {
    Engine engine;
    MusicPlayer& player = MusicPlayer::Shared(engine);
    player.Play(Tone(1000, 1, 100), 0.0f);
    player.Play(nullptr, 0.0f);
    player.Play(Tone(1000, 1, 0), 0.0f);
    // Both refused requests leave the tone that was already playing untouched, and each logs its
    // own warning.
    EXPECT_EQ(player.GetState(), MusicState::Playing);
    const std::string warning = "MusicPlayer: nothing to play (no music, or an empty clip); request ignored";
    EXPECT_EQ(engine.GetLog().GetTexts(LogLevel::Warning), std::vector<std::string>(2, warning));
}

TEST(MusicPlayer, FallsBackToTheSimulatedOutputWhenThereIsNoDevice) {
    Engine engine;
    MusicPlayer& player = MusicPlayer::Shared(engine);
    EXPECT_FALSE(player.UseDevice("no-such-driver"));
    EXPECT_EQ(player.GetOutputName(), "simulated");
    ASSERT_NE(player.GetSimulatedOutput(), nullptr);
    const auto warnings = engine.GetLog().GetTexts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // An rfind limited to position 0 tests for a prefix. Only the start and the end of the warning
    // are fixed; the reason in between may vary.
    EXPECT_EQ(warnings[0].rfind("MusicPlayer: cannot start audio: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("; playing on the simulated output"), std::string::npos);
    player.Play(Tone(1000, 1, 100), 0.0f);
    EXPECT_EQ(player.GetState(), MusicState::Playing);
}

TEST(MusicPlayer, PlaysThroughTheDeviceWhenOneOpens) {
    Engine engine;
    MusicPlayer& player = MusicPlayer::Shared(engine);
    // The streamed message is evaluated only when the assertion fails. On success the warning list
    // may be empty, and front() must not be called on it.
    ASSERT_TRUE(player.UseDevice("dummy")) << engine.GetLog().GetTexts(LogLevel::Warning).front();
    EXPECT_EQ(player.GetOutputName(), "device");
    EXPECT_EQ(player.GetSimulatedOutput(), nullptr);
    player.Play(Tone(22050, 1, 22050), 0.0f);  // another format: the device opens again
    player.Pause(0.0f);
    EXPECT_EQ(player.GetState(), MusicState::Paused);
    player.Resume(0.0f);
    EXPECT_EQ(player.GetState(), MusicState::Playing);
    EXPECT_TRUE(engine.GetLog().GetTexts(LogLevel::Warning).empty());
    // Changing the output in the middle of playback keeps the player's state, so the music goes on
    // as Playing.
    player.UseSimulated();
    EXPECT_EQ(player.GetOutputName(), "simulated");
    EXPECT_EQ(player.GetState(), MusicState::Playing);
}
