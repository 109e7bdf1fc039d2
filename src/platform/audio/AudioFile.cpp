/*
 * Picks a decoder by a file's first four bytes. With libsndfile built in, that library gets the
 * first try, and the WAV and Ogg readers take over when it fails.
 */
#include "platform/audio/AudioFile.h"

#include <cstring>
#include <fstream>

#include "platform/audio/OggVorbisFile.h"
#include "platform/audio/WavFile.h"
#if SHMUP_WITH_SNDFILE
#include "platform/audio/SndFile.h"
#endif

namespace platform {

const char* AudioFile::SupportedKinds() {
#if SHMUP_WITH_SNDFILE
    return "WAV, FLAC, Ogg Vorbis, Ogg Opus or MP3";
#else
    return "WAV or Ogg Vorbis";
#endif
}

Result<AudioClip> AudioFile::Read(const std::string& path) {
    char magic[4] = {};
    {
        // The inner block closes this stream before the path goes to a decoder.
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return Status::Error(path + ": cannot open the file");
        }
        in.read(magic, 4);
        // A file of 0 to 3 bytes stops here, so both comparisons below work on four bytes really
        // read.
        if (in.gcount() < 4) {
            return Status::Error(path + ": too short to be an audio file");
        }
    }
    const bool wav = std::memcmp(magic, "RIFF", 4) == 0;
    const bool ogg = std::memcmp(magic, "OggS", 4) == 0;
#if SHMUP_WITH_SNDFILE
    AudioClip clip;
    // A failure is dropped here: RIFF and OggS files fall through to the readers below.
    if (SndFile::Read(path).MoveTo(clip)) {
        return clip;
    }
    // libsndfile's reasons are generic; for the kinds we read ourselves our reader says what is wrong.
    if (!wav && !ogg) {
        return Status::Error(path + ": not a " + SupportedKinds() + " file");
    }
#endif
    if (wav) {
        return WavFile::Read(path);
    }
    if (ogg) {
        return OggVorbisFile::Read(path);
    }
    return Status::Error(path + ": not a " + SupportedKinds() + " file");
}

} // namespace platform
