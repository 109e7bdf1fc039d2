#pragma once
/// The music player's sample engine, shared by every output: plays an intro-then-loop asset, runs the
/// fades of play, pause, resume and stop, and renders frames of samples into a buffer. It keeps no clock
/// of its own: time passes only as frames are rendered, so fades and the loop seam are exact to the sample.
///
/// Fades are linear in gain over round(length x sample rate) frames, starting at the current gain. A fade
/// of 0 (or a negative or non-finite length) acts at once. When new music replaces audible music of the
/// same format, the old one fades out over kShortFadeLength underneath the new one instead of being cut.

#include <cstdint>
#include <memory>

#include "platform/audio/IntroLoopMusic.h"
#include "platform/audio/MusicState.h"
#include "platform/audio/SoundEffectMixer.h"

namespace platform {

class MusicMixer {
public:
    /// The very short fade that removes the pop of an abrupt cut, in seconds.
    static constexpr float kShortFadeLength = 0.055f;

    /// Starts `music` from its first frame, fading in from silence over `fadeInLength` seconds. Returns
    /// false (and changes nothing) when there is nothing to play.
    bool Play(std::shared_ptr<const IntroLoopMusic> music, float fadeInLength);
    /// Fades out over `fadeLength` seconds and holds the position. Does nothing unless playing.
    void Pause(float fadeLength);
    /// Continues a paused (or pausing) music from where it is, fading in over `fadeLength` seconds.
    void Resume(float fadeLength);
    /// Fades out over `fadeLength` seconds and forgets the position.
    void Stop(float fadeLength);

    /// Writes `frames` frames of `channels` interleaved samples to `out` and advances by that much. Music
    /// of another channel count is mapped (mono to every channel, otherwise channel by channel, extra
    /// output channels silent). Silence while stopped or paused. The sound effects are added on top.
    void Render(float* out, int32_t frames, int32_t channels);

    /// The sound-effect voices, rendered after the music at the output's sample rate.
    SoundEffectMixer& GetEffects() { return effects_; }
    const SoundEffectMixer& GetEffects() const { return effects_; }
    /// Sample rate of the output the mixer renders for (the effects are played at it; 0: the music's).
    void SetOutputRate(int32_t sampleRate) { outputRate_ = sampleRate; }

    MusicState GetState() const { return state_; }
    /// Gain the next rendered frame gets, 0 to 1.
    float GetVolume() const { return state_ == MusicState::Playing ? main_.ramp.Current() : 0.0f; }
    bool IsFading() const { return state_ == MusicState::Playing && main_.ramp.IsRunning(); }
    /// Frame of the clip that plays next.
    int32_t GetPosition() const { return main_.position; }
    const std::shared_ptr<const IntroLoopMusic>& GetMusic() const { return main_.music; }
    /// Sample rate and channels of the current music (0 when none).
    int32_t GetSampleRate() const { return main_.music ? main_.music->clip->sampleRate : 0; }
    int32_t GetChannels() const { return main_.music ? main_.music->clip->channels : 0; }

    /// Frames a fade of `seconds` lasts at `sampleRate`.
    static int32_t FadeFrames(float seconds, int32_t sampleRate);

private:
    struct Ramp {
        float from = 1.0f;
        float to = 1.0f;
        int32_t length = 0;
        int32_t done = 0;
        bool IsRunning() const { return done < length; }
        float Current() const {
            return IsRunning() ? from + (to - from) * (static_cast<float>(done) / static_cast<float>(length)) : to;
        }
        void Start(float target, int32_t frames);
        void Set(float gain) { *this = Ramp{gain, gain, 0, 0}; }
    };
    struct Voice {
        std::shared_ptr<const IntroLoopMusic> music;
        int32_t position = 0;
        int32_t loopStart = 0;
        int32_t loopEnd = 0;
        Ramp ramp;
        /// Adds one frame times the ramp's gain, then steps the ramp and the position.
        void MixFrame(float* out, int32_t channels);
    };
    enum class After { Nothing, Pause, Stop };

    Voice main_;
    Voice tail_;  ///< music being replaced, fading out under the new one
    MusicState state_ = MusicState::Stopped;
    After after_ = After::Nothing;
    SoundEffectMixer effects_;
    int32_t outputRate_ = 0;
};

} // namespace platform
