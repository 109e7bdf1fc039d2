#pragma once
/// Reads an audio file of any supported kind (WAV or Ogg Vorbis), told apart by its first bytes rather than
/// its name. Failures carry the text "PATH: reason".

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"

namespace platform {

class AudioFile {
public:
    static Result<AudioClip> Read(const std::string& path);
};

} // namespace platform
