#include "platform/audio/SimulatedMusicOutput.h"

#include <cmath>

namespace platform {

Status SimulatedMusicOutput::SetFormat(int32_t sampleRate, int32_t channels) {
    if (sampleRate != sampleRate_ || channels != channels_) {
        sampleRate_ = sampleRate;
        channels_ = channels;
        elapsed_ = 0.0;
        rendered_ = 0;
    }
    return Status::Ok();
}

void SimulatedMusicOutput::AdvanceFrame(float seconds) {
    if (sampleRate_ <= 0 || !std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    elapsed_ += seconds;
    const int64_t due = static_cast<int64_t>(std::floor(elapsed_ * sampleRate_)) - rendered_;
    constexpr int64_t kChunk = 4096;
    for (int64_t left = due; left > 0; left -= kChunk) {
        Render(static_cast<int32_t>(left < kChunk ? left : kChunk));
    }
}

std::vector<float> SimulatedMusicOutput::Render(int32_t frames) {
    if (channels_ <= 0 || frames <= 0) {
        return {};
    }
    std::vector<float> out(static_cast<size_t>(frames) * static_cast<size_t>(channels_));
    mixer_->Render(out.data(), frames, channels_);
    rendered_ += frames;
    return out;
}

} // namespace platform
