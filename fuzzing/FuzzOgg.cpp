// Ogg Vorbis reader (our use of libvorbisfile): any bytes either decode to a clip within the readers'
// limits with finite samples, or give one message naming the file.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/OggVorbisFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::AudioClip clip;
    const std::string e =
        platform::OggVorbisFile::Decode(fuzzsupport::Bytes(data, size), "fuzz.ogg").MoveTo(clip).GetMessage();
    if (!e.empty()) {
        if (e.rfind("fuzz.ogg: ", 0) != 0 || e.size() == 10) {
            fuzzsupport::Fail("a refusal without the file name or a reason: " + e);
        }
        return 0;
    }
    if (clip.channels < 1 || clip.channels > platform::AudioClip::kMaxChannels || clip.sampleRate < 1 ||
        clip.sampleRate > platform::AudioClip::kMaxSampleRate || clip.samples.size() % size_t(clip.channels) != 0) {
        fuzzsupport::Fail("a decoded clip outside the limits");
    }
    for (float s : clip.samples) {
        if (!std::isfinite(s)) {
            fuzzsupport::Fail("a decoded sample is not finite");
        }
    }
    return 0;
}
