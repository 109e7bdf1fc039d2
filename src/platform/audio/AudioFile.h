#pragma once
/// Reads an audio file of any supported kind (WAV or Ogg Vorbis), told apart by its first bytes rather than
/// its name. Failures come back as text "PATH: reason".

#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

class AudioFile {
public:
    static std::string Read(const std::string& path, AudioClip& out);
};

} // namespace platform
