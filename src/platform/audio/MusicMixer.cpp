/*
 * Renders intro-and-loop music frame by frame and adds the sound effects on top. Play, Pause,
 * Resume and Stop set up ramps and a pending action, which Render carries out as frames go by. Two
 * voices can overlap: the main one and a tail fading out the music it replaced. Nothing here
 * locks, so the caller must keep commands and Render from running at the same time.
 */
#include "platform/audio/MusicMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int32_t MusicMixer::FadeFrames(float seconds, int32_t sampleRate) {
    if (!std::isfinite(seconds) || seconds <= 0.0f || sampleRate <= 0) {
        return 0;
    }
    // For example, 0.055 seconds at 48000 gives 2640 frames. Long fades are capped below, because
    // converting a float of 2^31 or more to int32_t is undefined.
    const float frames = seconds * static_cast<float>(sampleRate);
    constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
    return frames >= kLargest ? static_cast<int32_t>(kLargest) : static_cast<int32_t>(std::nearbyint(frames));
}

void MusicMixer::Ramp::Start(float target, int32_t frames) {
    if (frames <= 0) {
        Set(target);
        return;
    }
    // Starting from the current gain avoids a jump: a fade-out caught at 0.5 turns round there and
    // takes the full new length to reach 1.
    const float now = Current();
    *this = Ramp{now, target, frames, 0};
}

void MusicMixer::Voice::MixFrame(float* out, int32_t channels) {
    const AudioClip& clip = *music->clip;
    const int32_t cc = clip.channels;
    const float gain = ramp.Current();
    const float* src = clip.samples.data() + static_cast<size_t>(position) * static_cast<size_t>(cc);
    for (int32_t c = 0; c < channels; ++c) {
        if (cc == 1) {
            // Adds to the buffer, so that the tail and the main voice can share a frame.
            out[c] += src[0] * gain;
        } else if (c < cc) {
            out[c] += src[c] * gain;
        }
    }
    // Stepped after the gain was used: a fade from 1 to 0 over 4 frames plays 1, 0.75, 0.5 and
    // 0.25, and rests at 0 from then on.
    if (ramp.IsRunning()) {
        ++ramp.done;
    }
    if (++position >= loopEnd) {
        position = loopStart;
    }
}

bool MusicMixer::Play(std::shared_ptr<const IntroLoopMusic> music, float fadeInLength) {
    if (!music || !music->IsPlayable()) {
        return false;
    }
    const AudioClip& clip = *music->clip;
    const bool audible = state_ == MusicState::Playing && main_.music && main_.ramp.Current() > 0.0f;
    // The voices are mixed frame for frame without resampling, so a tail of another sample rate
    // would change speed and pitch.
    if (audible && main_.music->clip->sampleRate == clip.sampleRate && main_.music->clip->channels == clip.channels) {
        tail_ = main_;
        tail_.ramp.Start(0.0f, FadeFrames(kShortFadeLength, clip.sampleRate));
    } else {
        tail_ = Voice{};
    }
    main_ = Voice{};
    main_.music = std::move(music);
    main_.loopStart = main_.music->GetEffectiveLoopStart();
    main_.loopEnd = main_.music->GetEffectiveLoopEnd();
    // A new voice has gain 1, so without this the fade-in would run from 1 to 1.
    main_.ramp.Set(0.0f);
    main_.ramp.Start(1.0f, FadeFrames(fadeInLength, clip.sampleRate));
    state_ = MusicState::Playing;
    after_ = After::Nothing;
    return true;
}

void MusicMixer::Pause(float fadeLength) {
    // A pending stop wins over a pause.
    if (state_ != MusicState::Playing || after_ == After::Stop) {
        return;
    }
    const int32_t frames = FadeFrames(fadeLength, GetSampleRate());
    if (frames == 0) {
        main_.ramp.Set(0.0f);
        state_ = MusicState::Paused;
        after_ = After::Nothing;
        return;
    }
    main_.ramp.Start(0.0f, frames);
    after_ = After::Pause;
}

void MusicMixer::Resume(float fadeLength) {
    if (state_ == MusicState::Paused) {
        main_.ramp.Set(0.0f);
        state_ = MusicState::Playing;
    } else if (state_ != MusicState::Playing || after_ != After::Pause) {
        return;
    }
    after_ = After::Nothing;
    main_.ramp.Start(1.0f, FadeFrames(fadeLength, GetSampleRate()));
}

void MusicMixer::Stop(float fadeLength) {
    if (state_ == MusicState::Stopped) {
        return;
    }
    // Render does not step the main voice while paused, so a fade started then would not end; a
    // paused music stops at once.
    const int32_t frames = state_ == MusicState::Playing ? FadeFrames(fadeLength, GetSampleRate()) : 0;
    if (frames == 0) {
        main_.ramp.Set(0.0f);
        main_.position = 0;
        state_ = MusicState::Stopped;
        after_ = After::Nothing;
        return;
    }
    main_.ramp.Start(0.0f, frames);
    after_ = After::Stop;
}

void MusicMixer::Render(float* out, int32_t frames, int32_t channels) {
    if (frames <= 0 || channels <= 0) {
        return;
    }
    std::fill(out, out + static_cast<size_t>(frames) * static_cast<size_t>(channels), 0.0f);
    for (int32_t i = 0; i < frames; ++i) {
        float* frame = out + static_cast<size_t>(i) * static_cast<size_t>(channels);
        if (tail_.music) {
            tail_.MixFrame(frame, channels);
            if (!tail_.ramp.IsRunning()) {
                tail_ = Voice{};
            }
        }
        if (state_ != MusicState::Playing) {
            // A tail goes on fading even if the main voice is paused or stopped meanwhile.
            if (!tail_.music) {
                break;  // the rest of the music is silence
            }
            continue;
        }
        main_.MixFrame(frame, channels);
        // The pending action takes effect on the exact frame the fade ends, even in the middle of
        // a buffer.
        if (after_ != After::Nothing && !main_.ramp.IsRunning()) {
            if (after_ == After::Stop) {
                main_.position = 0;
                state_ = MusicState::Stopped;
            } else {
                state_ = MusicState::Paused;
            }
            after_ = After::Nothing;
        }
    }
    // Outside the loop, so effects sound while the music is stopped or paused.
    effects_.Mix(out, frames, channels, outputRate_ > 0 ? outputRate_ : GetSampleRate());
}

} // namespace platform
