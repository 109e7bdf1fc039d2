#pragma once
/// Reading Ogg Vorbis files through libvorbisfile. Failures come back as text "PATH: reason".

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

class OggVorbisFile {
public:
    /// Decodes every sample of the file. Returns an empty string on success.
    static std::string Read(const std::string& path, AudioClip& out);
    /// Decodes Ogg Vorbis bytes held in memory; messages name `nameForErrors`.
    static std::string Decode(const std::vector<uint8_t>& bytes, AudioClip& out, const std::string& nameForErrors);
};

} // namespace platform
