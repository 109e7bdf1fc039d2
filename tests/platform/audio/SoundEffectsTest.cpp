// The sound-effect player: exact mixed samples on the simulated output, the voice rule, resampling, the
// audio events it sends.
#include "platform/audio/SoundEffects.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/AudioEvents.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/audio/SimulatedMusicOutput.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

std::shared_ptr<SoundClip> Clip(const std::string& file, int32_t rate, int32_t channels, std::vector<float> samples) {
    auto audio = std::make_shared<AudioClip>();
    audio->sampleRate = rate;
    audio->channels = channels;
    audio->samples = std::move(samples);
    auto clip = std::make_shared<SoundClip>();
    clip->audio = audio;
    clip->file = file;
    return clip;
}

std::vector<float> Render(Engine& engine, int32_t frames) {
    return MusicPlayer::Shared(engine).GetSimulatedOutput()->Render(frames);
}

} // namespace

TEST(SoundEffects, OverlappingClipsAddUpExactlyOnTheSimulatedOutput) {
    Engine engine;
    SoundEffects& fx = SoundEffects::Of(engine);
    EXPECT_EQ(&fx, &SoundEffects::Of(engine));
    const auto a = Clip("a.wav", 8000, 1, {0.5f, 0.25f, -0.5f, 1.0f});
    const auto b = Clip("b.wav", 8000, 1, {0.25f, 0.25f, 0.25f});
    ASSERT_TRUE(fx.Play(a, 1.0f));
    // With no music, the first clip sets the output's format.
    EXPECT_EQ(MusicPlayer::Shared(engine).GetSimulatedOutput()->GetSampleRate(), 8000);
    EXPECT_EQ(MusicPlayer::Shared(engine).GetSimulatedOutput()->GetChannels(), 1);
    EXPECT_EQ(Render(engine, 2), (std::vector<float>{0.5f, 0.25f}));
    ASSERT_TRUE(fx.Play(b, 0.5f));
    EXPECT_EQ(fx.GetActiveVoiceCount(), 2);
    // a's last two frames under b's first two at half volume; then b alone; then silence. No clamping.
    EXPECT_EQ(Render(engine, 4), (std::vector<float>{-0.375f, 1.125f, 0.125f, 0.0f}));
    EXPECT_EQ(fx.GetActiveVoiceCount(), 0);
}

TEST(SoundEffects, MixOverTheMusicInTheMusicsFormat) {
    Engine engine;
    auto music = std::make_shared<IntroLoopMusic>();
    auto tone = std::make_shared<AudioClip>();
    tone->sampleRate = 8000;
    tone->channels = 2;
    tone->samples = {0.5f, -0.5f, 0.5f, -0.5f, 0.5f, -0.5f};
    music->clip = tone;
    MusicPlayer::Shared(engine).Play(music, 0.0f);
    // A mono clip goes to both channels; a stereo clip channel by channel; volume 0.5 halves it.
    SoundEffects::Of(engine).Play(Clip("m.wav", 8000, 1, {0.25f, 0.125f}), 1.0f);
    SoundEffects::Of(engine).Play(Clip("s.wav", 8000, 2, {0.5f, 1.0f}), 0.5f);
    EXPECT_EQ(Render(engine, 3), (std::vector<float>{1.0f, 0.25f, 0.625f, -0.375f, 0.5f, -0.5f}));
}

TEST(SoundEffects, ClipsOfAnotherRateAreResampledLinearly) {
    Engine engine;
    SoundEffects::Of(engine).Play(Clip("base.wav", 8000, 1, {0.0f}), 0.0f);  // sets the output to 8 kHz
    Render(engine, 1);
    SoundEffects::Of(engine).Play(Clip("half.wav", 4000, 1, {0.5f, 1.0f}), 1.0f);
    EXPECT_EQ(Render(engine, 5), (std::vector<float>{0.5f, 0.75f, 1.0f, 0.5f, 0.0f}));
}

TEST(SoundEffects, MissingOrSilentClipsPlayNothingAndSendNoEvent) {
    Engine engine;
    SceneObject& listener = *engine.GetScene().CreateObject("Listener");
    std::vector<std::string> heard;
    AudioEvents::Of(engine).Played().Subscribe(listener, [&](const AudioEvent& e) { heard.push_back(e.name); });
    SoundEffects& fx = SoundEffects::Of(engine);
    auto undecodable = std::make_shared<SoundClip>();
    undecodable->file = "broken.wav";
    EXPECT_FALSE(fx.Play(nullptr, 1.0f));
    EXPECT_FALSE(fx.Play(undecodable, 1.0f));
    EXPECT_FALSE(fx.Play(Clip("empty.wav", 8000, 1, {}), 1.0f));
    EXPECT_TRUE(fx.Play(Clip("hit,1\n.wav", 8000, 1, {0.5f}), 1.0f, {1, 2, 3}));
    EXPECT_EQ(heard, (std::vector<std::string>{"hit_1_.wav"}));  // names stay one comma-separated field
    EXPECT_TRUE(engine.GetLog().GetLines().empty());
}

TEST(SoundEffects, TheMusicPlayersRequestsAreAudioEventsToo) {
    Engine engine;
    SceneObject& listener = *engine.GetScene().CreateObject("Listener");
    std::vector<std::string> heard;
    AudioEvents::Of(engine).Played().Subscribe(listener, [&](const AudioEvent& e) { heard.push_back(e.name); });
    auto music = std::make_shared<IntroLoopMusic>();
    auto tone = std::make_shared<AudioClip>();
    tone->sampleRate = 8000;
    tone->channels = 1;
    tone->samples.assign(100, 0.5f);
    music->clip = tone;
    music->file = "music/theme.wav";
    MusicPlayer& player = MusicPlayer::Shared(engine);
    player.Pause(0.0f);  // nothing plays: no event
    player.Play(music, 0.0f);
    player.Pause(0.0f);
    player.Pause(0.0f);  // already paused
    player.Resume(0.0f);
    player.Stop(0.0f);
    player.Stop(0.0f);  // already stopped
    EXPECT_EQ(heard, (std::vector<std::string>{"music play music/theme.wav", "music pause music/theme.wav",
                                               "music resume music/theme.wav", "music stop music/theme.wav"}));
}

// The voice rule: free voices first, lowest index first; when all are busy the one that started earliest
// is replaced.
TEST(SoundEffectMixer, TheOldestVoiceIsStolenWhenAllAreBusy) {
    SoundEffectMixer mixer;
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < SoundEffectMixer::kVoiceCount + 2; ++i) {
        auto c = std::make_shared<AudioClip>();
        c->sampleRate = 100;
        c->channels = 1;
        c->samples.assign(static_cast<size_t>(10 + i), 0.0f);  // clip i lasts 10 + i frames
        clips.push_back(c);
    }
    for (int i = 0; i < SoundEffectMixer::kVoiceCount; ++i) {
        EXPECT_EQ(mixer.Play(clips[static_cast<size_t>(i)], 1.0f), i);
    }
    EXPECT_EQ(mixer.GetActiveVoiceCount(), SoundEffectMixer::kVoiceCount);
    EXPECT_EQ(mixer.Play(clips[16], 1.0f), 0);  // clip 0 started first: cut
    EXPECT_EQ(mixer.Play(clips[17], 1.0f), 1);  // then clip 1
    EXPECT_EQ(mixer.GetVoiceClip(0), clips[16].get());
    EXPECT_EQ(mixer.GetVoiceClip(1), clips[17].get());
    EXPECT_EQ(mixer.GetVoicePosition(0), 0.0);
    std::vector<float> out(12, 0.0f);
    mixer.Mix(out.data(), 12, 1, 100);  // clips 2 (12 frames) ends; the rest play on
    EXPECT_EQ(mixer.GetVoiceClip(2), nullptr);
    EXPECT_EQ(mixer.GetActiveVoiceCount(), SoundEffectMixer::kVoiceCount - 1);
    EXPECT_EQ(mixer.Play(clips[0], 1.0f), 2);  // a free voice is taken before any is stolen
    // Next to be stolen: clip 3, the oldest still playing.
    EXPECT_EQ(mixer.Play(clips[1], 1.0f), 3);
    EXPECT_EQ(mixer.Play(nullptr, 1.0f), -1);
    mixer.StopAll();
    EXPECT_EQ(mixer.GetActiveVoiceCount(), 0);
}

TEST(SoundEffects, PlayOnTheSoundDeviceThreadToo) {
    Engine engine;
    MusicPlayer& player = MusicPlayer::Shared(engine);
    ASSERT_TRUE(player.UseDevice("dummy")) << engine.GetLog().GetTexts(LogLevel::Warning).front();
    ASSERT_TRUE(SoundEffects::Of(engine).Play(Clip("short.wav", 48000, 2, std::vector<float>(2 * 480, 0.5f)), 1.0f));
    // The device's thread pulls the 10 ms clip to its end and frees the voice; bounded wait, not a speed check.
    for (int i = 0; i < 500 && SoundEffects::Of(engine).GetActiveVoiceCount() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(SoundEffects::Of(engine).GetActiveVoiceCount(), 0);
    EXPECT_EQ(player.GetOutputName(), "device");
}
