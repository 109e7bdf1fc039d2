#pragma once
/// Decoded audio: interleaved float samples in [-1, 1] with their rate and channel count. Shared read-only
/// between the music assets that use the same file.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct AudioClip {
    int32_t sampleRate = 0;
    int32_t channels = 0;
    std::vector<float> samples;  ///< interleaved, channels per frame
    std::string path;            ///< file it came from, for messages and dumps

    /// Frames (samples per channel).
    int32_t GetFrameCount() const {
        return channels > 0 ? static_cast<int32_t>(samples.size() / static_cast<size_t>(channels)) : 0;
    }

    /// Limits every reader keeps to, so that a broken header cannot ask for absurd amounts of memory.
    static constexpr int32_t kMaxChannels = 8;
    static constexpr int32_t kMaxSampleRate = 384000;
    static constexpr int64_t kMaxSamples = int64_t{1} << 27;  ///< 512 MiB of floats, about 23 min of 48 kHz stereo
};

} // namespace platform
