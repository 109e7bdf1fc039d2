#pragma once
/// Reading Ogg Vorbis files through libvorbisfile. Failures come back as text "PATH: reason".

#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class OggVorbisFile {
public:
    /// Decodes every sample of the file. Returns an empty string on success.
    static std::string Read(const std::string& path, AudioClip& out);
};

} // namespace platform
