#pragma once
/// Reads an audio file of any supported kind, told apart by its contents rather than its name. Desktop
/// builds decode through libsndfile (WAV, FLAC, Ogg Vorbis and Opus, MP3); the web build through our own
/// WAV and Ogg Vorbis readers. A WAV or Ogg file that cannot be decoded is reported with our reader's
/// reason on every target. Failures carry the text "PATH: reason".

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"

namespace platform {

class AudioFile {
public:
    static Result<AudioClip> Read(const std::string& path);
    /// The kinds of file Read takes on this build, for messages ("WAV or Ogg Vorbis", ...).
    static const char* SupportedKinds();
};

} // namespace platform
