/*
 * Plays clips by adding them into the caller's buffer, which it does not clear. Play gives a clip
 * to a voice, and Mix moves each busy voice on and frees it at the clip's end; a voice counts as
 * free exactly when its clip pointer is null. Nothing here locks, so the caller must keep Play and
 * Mix from overlapping.
 */
#include "platform/audio/SoundEffectMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

int32_t SoundEffectMixer::Play(std::shared_ptr<const AudioClip> clip, float volume) {
    if (!clip || clip->GetFrameCount() == 0 || clip->sampleRate <= 0) {
        return -1;
    }
    int32_t chosen = -1;
    for (int32_t i = 0; i < kVoiceCount; ++i) {
        if (!voices_[i].clip) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0) {
        chosen = 0;
        for (int32_t i = 1; i < kVoiceCount; ++i) {
            // The start numbers come from a rising counter, so the smallest belongs to the oldest
            // sound.
            if (voices_[i].started < voices_[chosen].started) {
                chosen = i;
            }
        }
    }
    Voice& v = voices_[chosen];
    v.clip = std::move(clip);
    v.position = 0.0;
    v.volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    v.started = ++starts_;
    return chosen;
}

void SoundEffectMixer::StopAll() {
    for (Voice& v : voices_) {
        v = Voice{};
    }
}

void SoundEffectMixer::Mix(float* out, int32_t frames, int32_t channels, int32_t sampleRate) {
    if (frames <= 0 || channels <= 0 || sampleRate <= 0) {
        return;
    }
    for (Voice& v : voices_) {
        if (!v.clip) {
            continue;
        }
        const AudioClip& clip = *v.clip;
        const int32_t cc = clip.channels;
        const int32_t length = clip.GetFrameCount();
        const float* samples = clip.samples.data();
        // Clip frames per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5, so
        // every second output frame lies halfway between two clip frames.
        const double step = static_cast<double>(clip.sampleRate) / static_cast<double>(sampleRate);
        for (int32_t i = 0; i < frames; ++i) {
            const auto at = static_cast<int32_t>(v.position);
            if (at >= length) {
                break;
            }
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            const float* a = samples + static_cast<size_t>(at) * static_cast<size_t>(cc);
            // After the last frame the blend runs toward silence: a last sample of 0.8 at fraction
            // 0.5 gives 0.4.
            const float* b = at + 1 < length ? a + cc : nullptr;
            float* frame = out + static_cast<size_t>(i) * static_cast<size_t>(channels);
            for (int32_t c = 0; c < channels; ++c) {
                // A stereo clip on a mono output is heard through its first channel only, as c
                // stays 0.
                const int32_t from = cc == 1 ? 0 : c;
                if (from >= cc) {
                    continue;
                }
                // Exactly on a sample (always so at the output's own rate) the sample stands as it is.
                float s = a[from];
                if (frac != 0.0f) {
                    s += ((b ? b[from] : 0.0f) - s) * frac;
                }
                frame[c] += s * v.volume;
            }
            // The position outlives the call, so a voice carries on where the previous buffer
            // ended.
            v.position += step;
        }
        if (static_cast<int32_t>(v.position) >= length) {
            v = Voice{};
        }
    }
}

int32_t SoundEffectMixer::GetActiveVoiceCount() const {
    return static_cast<int32_t>(std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.clip != nullptr; }));
}

const AudioClip* SoundEffectMixer::GetVoiceClip(int32_t voice) const {
    return voice >= 0 && voice < kVoiceCount ? voices_[voice].clip.get() : nullptr;
}

double SoundEffectMixer::GetVoicePosition(int32_t voice) const {
    return voice >= 0 && voice < kVoiceCount ? voices_[voice].position : 0.0;
}

} // namespace platform
