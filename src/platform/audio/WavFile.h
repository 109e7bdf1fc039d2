#pragma once
/// Reading and writing RIFF WAVE files: PCM of 8, 16, 24 or 32 bits and 32- or 64-bit float, also in the
/// extensible layout. Failures carry the text "PATH: reason".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"
#include "platform/base/Status.h"

namespace platform {

class WavFile {
public:
    /// Decodes a WAV file.
    static Result<AudioClip> Read(const std::string& path);
    /// Decodes WAV bytes held in memory; messages name `nameForErrors`.
    static Result<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& nameForErrors);
    /// Writes 16-bit PCM (samples clamped to [-1, 1], rounded to the nearest step), atomically; a clip that
    /// cannot be encoded (Encode16) writes nothing.
    [[nodiscard]] static Status Write16(const std::string& path, const AudioClip& clip);
    /// The bytes Write16 writes; fails with "NAME: why" (`nameForErrors`) for a clip of no channels, more than
    /// AudioClip::kMaxChannels, a sample rate out of range, or more samples than a WAV file's sizes can count.
    [[nodiscard]] static Result<std::string> Encode16(const AudioClip& clip, const std::string& nameForErrors);
    /// The 16-bit value a float sample is written as.
    static int16_t ToInt16(float sample);
};

} // namespace platform
