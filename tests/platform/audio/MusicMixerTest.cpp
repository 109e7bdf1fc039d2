/*
 * Checks the sample output and the state changes of MusicMixer without an audio device. Time
 * passes only through Render, so fades, position and state move by exact frame counts that the
 * tests choose. Requests such as Play and Pause come between renders and shape the samples that
 * follow. The clips hold values that identify their frame or stay constant, so gain and position
 * can be read from the output. Most expectations therefore compare floats exactly.
 */
#include "platform/audio/MusicMixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::AudioClip;
using platform::IntroLoopMusic;
using platform::MusicMixer;
using platform::MusicState;

namespace {

/// A mono clip whose frame i holds the value f(i).
template <class F>
std::shared_ptr<IntroLoopMusic> MakeMusic(int32_t frames, int32_t rate, int32_t loopStart, int32_t loopEnd, F f) {
    // The loop bounds are stored as given, even when they lie outside the clip, because limiting
    // them is the mixer's part.
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = rate;
    clip->channels = 1;
    for (int32_t i = 0; i < frames; ++i) {
        clip->samples.push_back(f(i));
    }
    auto music = std::make_shared<IntroLoopMusic>();
    music->clip = clip;
    music->loopStart = loopStart;
    music->loopEnd = loopEnd;
    return music;
}

/// Frame i holds i / 1024, exact in float, so every output sample tells which frame it came from.
std::shared_ptr<IntroLoopMusic> IndexMusic(int32_t frames, int32_t loopStart, int32_t loopEnd) {
    return MakeMusic(frames, 1000, loopStart, loopEnd, [](int32_t i) { return static_cast<float>(i) / 1024.0f; });
}

std::shared_ptr<IntroLoopMusic> ConstantMusic(float value, int32_t rate = 48000) {
    // A loop end of 0 makes the whole clip loop, so a test may render past its 4800 frames and
    // still get the same value.
    return MakeMusic(4800, rate, 0, 0, [value](int32_t) { return value; });
}

std::vector<float> Render(MusicMixer& m, int32_t frames, int32_t channels = 1) {
    // The fill value occurs in none of the expected outputs, so a sample that Render leaves
    // unwritten shows up. Silence has to be written as zeros.
    std::vector<float> out(static_cast<size_t>(frames * channels), -99.0f);
    m.Render(out.data(), frames, channels);
    return out;
}

} // namespace

TEST(MusicMixer, PlaysTheIntroOnceThenLoopsWithoutAGapInAnyBlockSize) {
    // Intro [0, 30), loop [30, 80), the frames from 80 on never play.
    std::vector<float> expected;
    for (int32_t i = 0; i < 80; ++i) {
        expected.push_back(static_cast<float>(i) / 1024.0f);
    }
    // After the first 80 frames, 320 remain: six full loops of 50 and 20 frames of a seventh,
    // which the inner condition cuts off after frame 49.
    while (expected.size() < 400) {
        for (int32_t i = 30; i < 80 && expected.size() < 400; ++i) {
            expected.push_back(static_cast<float>(i) / 1024.0f);
        }
    }
    // A block of 50 is as long as the loop, 79 ends one frame before the first seam, and 400
    // crosses all seams in one call.
    for (int32_t block : {1, 7, 50, 79, 400}) {
        MusicMixer m;
        ASSERT_TRUE(m.Play(IndexMusic(100, 30, 80), 0.0f));
        std::vector<float> got;
        while (got.size() < expected.size()) {
            const auto part = Render(m, std::min<int32_t>(block, static_cast<int32_t>(expected.size() - got.size())));
            got.insert(got.end(), part.begin(), part.end());
        }
        EXPECT_EQ(got, expected) << "block size " << block;
        // The seam: the frame after the last one of the loop is the loop start.
        EXPECT_EQ(got[79], 79 / 1024.0f);
        EXPECT_EQ(got[80], 30 / 1024.0f);
    }
}

TEST(MusicMixer, LoopBoundariesOutsideTheClipFallBackToItsEnds) {
    // In the last row the end 6 makes frame 5 the last one, and the start 20 is pulled back to it,
    // so the loop is a single frame that repeats.
    struct Row {
        int32_t loopStart, loopEnd;
        int32_t seamFrom, seamTo;  // the last frame of the loop and the one that follows it
    };
    const Row rows[] = {
        {0, 0, 9, 0},      // no loop end: the whole clip loops
        {4, 50, 9, 4},     // past the end: the clip's end
        {-3, 6, 5, 0},     // negative start: the clip's start
        {20, 6, 5, 5},     // start after the end: the loop's last frame
    };
    for (const Row& r : rows) {
        MusicMixer m;
        ASSERT_TRUE(m.Play(IndexMusic(10, r.loopStart, r.loopEnd), 0.0f));
        // Playback starts at frame 0, so rendering seamFrom frames stops just before the loop's
        // last frame, and the next two samples lie on both sides of the seam.
        Render(m, r.seamFrom);
        const auto seam = Render(m, 2);
        EXPECT_EQ(seam[0], r.seamFrom / 1024.0f) << r.loopStart << " " << r.loopEnd;
        EXPECT_EQ(seam[1], r.seamTo / 1024.0f) << r.loopStart << " " << r.loopEnd;
    }
}

TEST(MusicMixer, PauseFadesOutOverItsLengthAndResumeAtOnceContinuesWhereItStopped) {
    MusicMixer m;
    // Frame i holds 1 + i, so even frame 0 is not silent and each sample reveals both its frame
    // and its gain.
    ASSERT_TRUE(m.Play(MakeMusic(48000, 48000, 0, 0, [](int32_t i) { return 1.0f + static_cast<float>(i); }), 0.0f));
    EXPECT_EQ(m.GetVolume(), 1.0f);
    Render(m, 100);
    m.Pause(0.055f);
    ASSERT_EQ(MusicMixer::FadeFrames(0.055f, 48000), 2640);
    // This is one frame less than the fade. The first faded sample, k = 0, is frame 100 with the
    // value 101 and still has full gain.
    const auto fade = Render(m, 2639);
    for (int32_t k = 0; k < 2639; k += 211) {
        const float gain = 1.0f - static_cast<float>(k) / 2640.0f;
        EXPECT_EQ(fade[k], (101.0f + static_cast<float>(k)) * gain) << k;
    }
    EXPECT_EQ(m.GetState(), MusicState::Playing);
    EXPECT_GT(m.GetVolume(), 0.0f);
    // The 2640th frame completes the fade, and only then does the state turn to Paused. Faded
    // frames count as played: 100 + 2640 = 2740.
    Render(m, 1);
    EXPECT_EQ(m.GetState(), MusicState::Paused);
    EXPECT_EQ(m.GetVolume(), 0.0f);
    EXPECT_EQ(m.GetPosition(), 2740);
    EXPECT_EQ(Render(m, 3), (std::vector<float>{0, 0, 0}));

    m.Resume(0.0f);
    EXPECT_EQ(m.GetState(), MusicState::Playing);
    EXPECT_EQ(m.GetVolume(), 1.0f);
    EXPECT_FALSE(m.IsFading());
    // The silent frames rendered while paused did not move the position, so playback goes on at
    // frame 2740, whose value is 2741.
    EXPECT_EQ(Render(m, 2), (std::vector<float>{2741.0f, 2742.0f}));
}

TEST(MusicMixer, FadesStartFromTheCurrentGainAndStopForgetsThePosition) {
    MusicMixer m;
    ASSERT_TRUE(m.Play(ConstantMusic(1.0f, 1000), 1.0f));  // 1000 frames of fade-in
    EXPECT_EQ(Render(m, 1)[0], 0.0f);
    Render(m, 499);
    EXPECT_EQ(m.GetVolume(), 0.5f);
    m.Pause(0.1f);  // from 0.5 down over 100 frames
    EXPECT_EQ(Render(m, 1)[0], 0.5f);
    // One frame of the pause has played, so the gain is about 0.495. The new fade starts there and
    // still takes its full 100 frames to reach 1.
    m.Resume(0.1f);  // turned round half-way down, back up over 100 frames
    Render(m, 99);
    EXPECT_TRUE(m.IsFading());
    Render(m, 1);
    EXPECT_FALSE(m.IsFading());
    EXPECT_EQ(m.GetVolume(), 1.0f);

    m.Stop(0.01f);
    m.Resume(0.0f);  // a stop in progress is not turned into a resume
    Render(m, 10);
    EXPECT_EQ(m.GetState(), MusicState::Stopped);
    EXPECT_EQ(m.GetPosition(), 0);
    // Once stopped there is nothing to resume: the state stays Stopped and the output silent.
    m.Resume(0.0f);
    EXPECT_EQ(m.GetState(), MusicState::Stopped);
    EXPECT_EQ(Render(m, 2), (std::vector<float>{0, 0}));
}

TEST(MusicMixer, NewMusicReplacesAudibleMusicWithAShortFadeUnderneath) {
    MusicMixer m;
    ASSERT_TRUE(m.Play(ConstantMusic(0.5f), 0.0f));
    Render(m, 10);
    ASSERT_TRUE(m.Play(ConstantMusic(0.25f), 0.0f));
    const int32_t n = MusicMixer::FadeFrames(MusicMixer::kShortFadeLength, 48000);
    const auto out = Render(m, n + 1);
    // Old and new music are summed: 0.5 at the start of its fade-out plus 0.25 at full gain. After
    // n frames only the new one is left.
    EXPECT_EQ(out[0], 0.75f);
    EXPECT_EQ(out[n / 2], 0.5f * (1.0f - static_cast<float>(n / 2) / static_cast<float>(n)) + 0.25f);
    EXPECT_EQ(out[n], 0.25f);
}

TEST(MusicMixer, OddRequestsAreHarmless) {
    MusicMixer m;
    EXPECT_FALSE(m.Play(nullptr, 0.0f));
    EXPECT_FALSE(m.Play(std::make_shared<IntroLoopMusic>(), 0.0f));
    m.Pause(1.0f);
    m.Resume(1.0f);
    m.Stop(1.0f);
    EXPECT_EQ(m.GetState(), MusicState::Stopped);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(MusicMixer::FadeFrames(nan, 48000), 0);
    EXPECT_EQ(MusicMixer::FadeFrames(-1.0f, 48000), 0);
    EXPECT_EQ(MusicMixer::FadeFrames(inf, 48000), 0);
    // The largest float below 2^31, so the frame count still fits into int32_t. NaN, negative and
    // infinite lengths give 0 instead, which means acting at once.
    EXPECT_EQ(MusicMixer::FadeFrames(1e30f, 48000), 2147483520);

    ASSERT_TRUE(m.Play(ConstantMusic(1.0f), nan));  // acts at once
    EXPECT_EQ(m.GetVolume(), 1.0f);
    m.Pause(1e30f);  // very long, never overflowing
    for (float s : Render(m, 1000)) {
        ASSERT_TRUE(std::isfinite(s));
    }
    EXPECT_EQ(m.GetState(), MusicState::Playing);
}

TEST(MusicMixer, MapsChannelsOntoTheOutput) {
    MusicMixer m;
    ASSERT_TRUE(m.Play(ConstantMusic(0.5f), 0.0f));
    EXPECT_EQ(Render(m, 2, 2), (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f}));

    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 100;
    clip->channels = 2;
    clip->samples = {0.1f, 0.2f, 0.3f, 0.4f};
    auto stereo = std::make_shared<IntroLoopMusic>();
    stereo->clip = clip;
    ASSERT_TRUE(m.Play(stereo, 0.0f));
    // A mono output takes the first channel and does not average: 0.1 and 0.3, not 0.15 and 0.35.
    EXPECT_EQ(Render(m, 2, 1), (std::vector<float>{0.1f, 0.3f}));
    // The two-frame clip has wrapped to frame 0 by now. An output channel without a source channel
    // gets silence.
    EXPECT_EQ(Render(m, 1, 3), (std::vector<float>{0.1f, 0.2f, 0.0f}));
}
