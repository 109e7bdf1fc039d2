#pragma once
/// The music output of headless runs and tests: renders as many frames as the engine's frame time covers
/// (or as many as asked for) and throws them away, so that the player's state and volume move on exactly
/// as they would on a device. Frames are counted from an accumulated clock, so short engine frames do not
/// drift.

#include <vector>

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

private:
    MusicMixer* mixer_;
    int32_t sampleRate_ = 0;
    int32_t channels_ = 0;
    double elapsed_ = 0.0;  ///< seconds of engine time since the format was set
    int64_t rendered_ = 0;
};

} // namespace platform
