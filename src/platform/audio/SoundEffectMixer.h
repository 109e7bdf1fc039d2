#pragma once
/// The sound-effect half of the mixer: a fixed bank of voices, each playing one clip once at its own volume,
/// added on top of the music. Owned by MusicMixer and rendered with it, so effects reach whichever output
/// plays the music, sample-exact on the simulated one.
///
/// Voice rule: a new clip takes the free voice with the lowest index; when all kVoiceCount voices are busy
/// it replaces the voice that started earliest (the oldest sound is cut, the newest always plays). Voices
/// add up in index order. A clip of another sample rate than the output is resampled linearly; at the
/// output's own rate every sample is taken as it stands, times the volume.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace platform {

class SoundEffectMixer {
public:
    static constexpr int32_t kVoiceCount = 16;

    /// Starts `clip` from its first frame at `volume` (clamped to [0, 1]; not finite: 0). Returns the voice
    /// used, or -1 (and changes nothing) for a missing or empty clip.
    int32_t Play(std::shared_ptr<const AudioClip> clip, float volume);
    /// Silences every voice at once.
    void StopAll();

    /// Adds `frames` frames of every voice to `out` (`channels` interleaved, at `sampleRate`) and advances
    /// them; a voice that reaches its clip's end is freed. Mono clips go to every channel, others channel by
    /// channel, extra output channels get nothing.
    void Mix(float* out, int32_t frames, int32_t channels, int32_t sampleRate);

    int32_t GetActiveVoiceCount() const;
    /// The clip a voice plays (nullptr when free), for tests and dumps.
    const AudioClip* GetVoiceClip(int32_t voice) const;
    /// Frame of its clip the voice plays next (fractional when resampling).
    double GetVoicePosition(int32_t voice) const;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume = 0.0f;
        uint64_t started = 0;  ///< order of starting, for stealing the oldest
    };
    std::array<Voice, kVoiceCount> voices_;
    uint64_t starts_ = 0;
};

} // namespace platform
