#pragma once
/// The music output of headless runs and tests: renders as many frames as the engine's frame time covers
/// (or as many as asked for) and throws them away, so that the player's state and volume move on exactly
/// as they would on a device. Frames are counted from an accumulated clock, so short engine frames do not
/// drift.

#include <functional>
#include <optional>
#include <vector>

#include "platform/audio/AudioClip.h"

#include "platform/audio/MusicMixer.h"
#include "platform/audio/MusicOutput.h"

namespace platform {

class SimulatedMusicOutput : public MusicOutput {
public:
    explicit SimulatedMusicOutput(MusicMixer& mixer) : mixer_(&mixer) {}

    std::string GetName() const override { return "simulated"; }
    Status SetFormat(int32_t sampleRate, int32_t channels) override;
    void AdvanceFrame(float seconds) override;

    /// Renders `frames` frames now and returns them (interleaved, in the current format; empty when no
    /// music was ever given).
    std::vector<float> Render(int32_t frames);
    /// Frames rendered since the format was last set.
    int64_t GetRenderedFrames() const { return rendered_; }
    int32_t GetSampleRate() const { return sampleRate_; }
    int32_t GetChannels() const { return channels_; }

    /// Keeps the mixer's output for a capture recording at `fps` frames per second: from now on, every
    /// engine frame marked by RecordFrame renders exactly the samples of recording frame n,
    /// [n·R/fps, (n+1)·R/fps) with R the current sample rate (48000 stereo before any music played),
    /// whatever the frame's length, and keeps them. Other frames render by the clock as before.
    void BeginRecording(int32_t fps);
    /// The current engine frame is the recording's next frame; its samples are rendered at its end.
    void RecordFrame();
    /// Ends the recording once the marked frame (if any) is rendered, and hands over the kept samples.
    void EndRecording(std::function<void(AudioClip)> done);
    bool IsRecording() const { return recording_.has_value(); }

    static constexpr int32_t kRecordingSampleRate = 48000;
    static constexpr int32_t kRecordingChannels = 2;

private:
    struct Recording {
        int64_t fps = 0;
        AudioClip clip;
        int64_t frames = 0;  // recording frames rendered so far
        bool pending = false;
        std::function<void(AudioClip)> done;  // set once the recording ends
    };
    void RenderRecordingFrame();
    void FinishRecording();

    std::optional<Recording> recording_;
    MusicMixer* mixer_;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    double elapsed_ = 0.0;  ///< seconds of engine time since the format was set
    int64_t rendered_ = 0;
};

} // namespace platform
