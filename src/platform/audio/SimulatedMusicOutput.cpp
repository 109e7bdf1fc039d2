/*
 * Pulls audio from the mixer without a sound device, by one of two routes that AdvanceFrame picks
 * between. A frame marked by RecordFrame renders a fixed share of samples and keeps them; another
 * frame renders what the clock owes and drops it.
 */
#include "platform/audio/SimulatedMusicOutput.h"

#include <cmath>

namespace platform {

Status SimulatedMusicOutput::SetFormat(int32_t sampleRate, int32_t channels) {
    // Setting the same format again leaves the clock running. A real change restarts it, since
    // rendered_ counts frames of the old rate.
    if (sampleRate != sampleRate_ || channels != channels_) {
        sampleRate_ = sampleRate;
        channels_ = channels;
        elapsed_ = 0.0;
        rendered_ = 0;
    }
    return Status::Ok();
}

void SimulatedMusicOutput::AdvanceFrame(float seconds) {
    if (recording_ && recording_->pending) {
        RenderRecordingFrame();
        return;
    }
    if (sampleRate_ <= 0 || !std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    elapsed_ += seconds;
    // At 44100 Hz, two steps of 0.007 s give 308 frames, then 617 - 308 = 309, so the fraction is
    // carried over. After a direct Render call this can be negative, and nothing is rendered until
    // the clock catches up.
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

namespace platform {

void SimulatedMusicOutput::BeginRecording(int32_t fps) {
    Recording r;
    // At least 1, because RenderRecordingFrame divides by it.
    r.fps = fps >= 1 ? fps : 1;
    r.clip.sampleRate = sampleRate_ > 0 ? sampleRate_ : kRecordingSampleRate;
    r.clip.channels = channels_ > 0 ? channels_ : kRecordingChannels;
    recording_ = std::move(r);
}

void SimulatedMusicOutput::RecordFrame() {
    if (recording_) {
        recording_->pending = true;
    }
}

void SimulatedMusicOutput::EndRecording(std::function<void(AudioClip)> done) {
    if (!recording_) {
        return;
    }
    recording_->done = std::move(done);
    if (!recording_->pending) {
        FinishRecording();
    }
}

void SimulatedMusicOutput::RenderRecordingFrame() {
    Recording& r = *recording_;
    const int64_t rate = r.clip.sampleRate;
    // At 44100 Hz and 24 fps a frame is 1837.5 samples long: frame 0 gets 1837, frame 1 gets 3675
    // - 1837 = 1838.
    const int64_t n = r.frames;
    // Whole-number bounds, so that no rounding drifts however long the recording runs.
    const int64_t count = (n + 1) * rate / r.fps - n * rate / r.fps;
    const size_t at = r.clip.samples.size();
    r.clip.samples.resize(at + static_cast<size_t>(count) * static_cast<size_t>(r.clip.channels));
    mixer_->Render(r.clip.samples.data() + at, static_cast<int32_t>(count), r.clip.channels);
    r.frames += 1;
    r.pending = false;
    if (sampleRate_ > 0) {
        // The clock goes on from here after the recording, with no burst or gap.
        rendered_ += count;
        elapsed_ = static_cast<double>(rendered_) / sampleRate_;
    }
    if (r.done) {
        FinishRecording();
    }
}

void SimulatedMusicOutput::FinishRecording() {
    // Moved out and reset before the callback runs, so the callback may begin a new recording.
    Recording r = std::move(*recording_);
    recording_.reset();
    r.done(std::move(r.clip));
}

} // namespace platform
