#pragma once
/// Reads an audio file through libsndfile (WAV, FLAC, Ogg Vorbis and Opus, MP3 and the other kinds it
/// knows), as float samples in [-1, 1] under the same limits as our own readers; non-finite samples become
/// 0. Desktop builds only: the web build decodes with WavFile and OggVorbisFile. For WAV and Ogg Vorbis it
/// gives the same samples, bit for bit, as those readers.

#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/base/Result.h"

namespace platform {

class SndFile {
public:
    /// Failures carry the text "PATH: reason" with libsndfile's reason.
    static Result<AudioClip> Read(const std::string& path);
};

} // namespace platform
