#include "platform/audio/AudioFile.h"

#include <cstring>
#include <fstream>

#include "platform/audio/OggVorbisFile.h"
#include "platform/audio/WavFile.h"

namespace platform {

Result<AudioClip> AudioFile::Read(const std::string& path) {
    char magic[4] = {};
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            return Status::Error(path + ": cannot open the file");
        }
        in.read(magic, 4);
        if (in.gcount() < 4) {
            return Status::Error(path + ": too short to be an audio file");
        }
    }
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        return WavFile::Read(path);
    }
    if (std::memcmp(magic, "OggS", 4) == 0) {
        return OggVorbisFile::Read(path);
    }
    return Status::Error(path + ": not a WAV or Ogg Vorbis file");
}

} // namespace platform
