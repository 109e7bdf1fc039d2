#pragma once
/// The intro-then-loop music player, one shared instance per engine (MusicPlayer::Shared). Plays a music
/// asset with a fade-in, and pauses, resumes and stops with a given fade length or the configurable default
/// one. Samples come from the MusicMixer; they go to the simulated output (the default, advanced by the
/// engine's unscaled frame time at the end of every frame) or to the sound device (UseDevice).

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/MusicMixer.h"
#include "platform/audio/MusicOutput.h"

namespace platform {

class Engine;
class SimulatedMusicOutput;

class MusicPlayer {
public:
    explicit MusicPlayer(Engine& engine);
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    /// The engine's player, created on first use (with the simulated output).
    static MusicPlayer& Shared(Engine& engine);

    /// The default fade length when none is given, in seconds.
    static constexpr float kInitialDefaultFadeLength = 0.5f;

    /// Starts `music` from its beginning, fading in over `fadeInLength` seconds (0: full volume at once).
    /// A request without playable music is ignored with a warning in the log.
    void Play(std::shared_ptr<const IntroLoopMusic> music, float fadeInLength);
    void Pause() { Pause(defaultFadeLength_); }
    void Pause(float fadeLength);
    void Resume() { Resume(defaultFadeLength_); }
    void Resume(float fadeLength);
    void Stop() { Stop(defaultFadeLength_); }
    void Stop(float fadeLength);

    float GetDefaultFadeLength() const { return defaultFadeLength_; }
    /// Negative or non-finite lengths are ignored.
    void SetDefaultFadeLength(float seconds);

    MusicState GetState() const;
    float GetVolume() const;
    bool IsFading() const;
    /// Frame of the clip that plays next.
    int32_t GetPosition() const;
    std::shared_ptr<const IntroLoopMusic> GetMusic() const;

    /// The sound of a capture recording (SimulatedMusicOutput::BeginRecording): whatever the mixer renders,
    /// sample-exact against the recording's frames at `fps`. Only the simulated output keeps it; with the
    /// device this returns false and the recording has no sound file.
    bool BeginRecording(int32_t fps);
    /// The current engine frame is the recording's next frame.
    void RecordFrame();
    /// Hands the recording's sound to `done` once its last frame is rendered: at the end of this frame, or
    /// at once between frames.
    void EndRecording(std::function<void(AudioClip)> done);

    /// Switches to the sound device (SDL's audio driver `driver`, or its own choice for nullptr). When no
    /// device can be opened, logs a warning, keeps the simulated output and returns false.
    bool UseDevice(const char* driver = nullptr);
    /// Starts a sound effect on the mixer's voices (see SoundEffectMixer). When no format is set yet, the
    /// output takes the clip's. Returns false for a missing or empty clip.
    bool PlayEffect(std::shared_ptr<const AudioClip> clip, float volume);
    void StopEffects();
    int32_t GetActiveEffectCount() const;

    /// Back to the simulated output.
    void UseSimulated();
    /// "simulated" or "device".
    std::string GetOutputName() const { return output_->GetName(); }
    /// The simulated output, or nullptr while the device plays.
    SimulatedMusicOutput* GetSimulatedOutput() const { return simulated_; }

private:
    void WithMixer(const std::function<void()>& work) const { output_->Locked(work); }
    /// Sets the output's format (falling back to the simulated output when the device refuses it).
    void SetOutputFormat(int32_t rate, int32_t channels);
    /// Tells the audio-event listeners about a request of the music's.
    void Report(const char* what);

    Engine* engine_;
    MusicMixer mixer_;
    std::unique_ptr<MusicOutput> output_;
    SimulatedMusicOutput* simulated_ = nullptr;
    float defaultFadeLength_ = kInitialDefaultFadeLength;
    int32_t outputRate_ = 0;  ///< format the output was last set to (0: none yet)
    int32_t outputChannels_ = 0;
    int frameListener_ = 0;
};

} // namespace platform
