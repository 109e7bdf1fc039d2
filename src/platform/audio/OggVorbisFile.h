#pragma once
/// Reading Ogg Vorbis files through libvorbisfile. Failures carry the text "PATH: reason".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"

namespace platform {

class OggVorbisFile {
public:
    /// Decodes every sample of the file.
    static Result<AudioClip> Read(const std::string& path);
    /// Decodes Ogg Vorbis bytes held in memory; messages name `nameForErrors`.
    static Result<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& nameForErrors);
};

} // namespace platform
