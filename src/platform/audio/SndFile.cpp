/*
 * Decodes a whole audio file into an AudioClip through libsndfile. The channel count and rate are
 * checked before any buffer is sized from them, then chunks are read until no more frames come. A
 * failed read ends that loop just as the end of the file does, so the error state is queried
 * afterwards to tell them apart.
 */
#include "platform/audio/SndFile.h"

#include <cmath>

#include <sndfile.h>

namespace platform {

Result<AudioClip> SndFile::Read(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        // No handle exists after a failed open; a null one asks libsndfile for the reason of that
        // failure.
        return Status::Error(path + ": " + sf_strerror(nullptr));
    }
    struct Closer {
        SNDFILE* f;
        ~Closer() { sf_close(f); }
    } closer{file};
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
        return Status::Error(path + ": " + std::to_string(info.channels) + " channels (at most " +
                             std::to_string(AudioClip::kMaxChannels) + " are read)");
    }
    if (info.samplerate < 1 || info.samplerate > AudioClip::kMaxSampleRate) {
        return Status::Error(path + ": unsupported sample rate " + std::to_string(info.samplerate));
    }
    AudioClip clip;
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    clip.path = path;
    // The frame count is what the file claims, so it only guides the reservation; the loop
    // enforces the limit.
    if (info.frames > 0 && info.frames * info.channels <= AudioClip::kMaxSamples) {
        clip.samples.reserve(static_cast<size_t>(info.frames * info.channels));
    }
    constexpr sf_count_t kChunk = 4096;
    std::vector<float> buffer(static_cast<size_t>(kChunk * info.channels));
    for (;;) {
        // Counts frames, not samples: 4096 stereo frames fill all 8192 floats of the buffer.
        const sf_count_t frames = sf_readf_float(file, buffer.data(), kChunk);
        if (frames <= 0) {
            break;
        }
        const size_t count = static_cast<size_t>(frames * info.channels);
        if (clip.samples.size() + count > static_cast<size_t>(AudioClip::kMaxSamples)) {
            return Status::Error(path + ": too long (more than " + std::to_string(AudioClip::kMaxSamples) +
                                 " samples)");
        }
        for (size_t i = 0; i < count; ++i) {
            clip.samples.push_back(std::isfinite(buffer[i]) ? buffer[i] : 0.0f);
        }
    }
    if (const int rc = sf_error(file); rc != SF_ERR_NO_ERROR) {
        return Status::Error(path + ": " + sf_error_number(rc));
    }
    return clip;
}

} // namespace platform
