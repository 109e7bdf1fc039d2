// WAV reader: any bytes either decode to a clip within the readers' limits with finite samples, or give one
// message naming the file.

#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/audio/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::AudioClip clip;
    const std::string e =
        platform::WavFile::Decode(fuzzsupport::Bytes(data, size), "fuzz.wav").MoveTo(clip).GetMessage();
    if (!e.empty()) {
        if (e.rfind("fuzz.wav: ", 0) != 0 || e.size() == 10) {
            fuzzsupport::Fail("a refusal without the file name or a reason: " + e);
        }
        return 0;
    }
    if (clip.channels < 1 || clip.channels > platform::AudioClip::kMaxChannels || clip.sampleRate < 1 ||
        clip.sampleRate > platform::AudioClip::kMaxSampleRate || clip.samples.size() % size_t(clip.channels) != 0) {
        fuzzsupport::Fail("a decoded clip outside the limits: " + std::to_string(clip.channels) + " channels at " +
                          std::to_string(clip.sampleRate) + " Hz");
    }
    for (float s : clip.samples) {
        // Float files may hold samples beyond full scale; only infinities and NaN are faults.
        if (!std::isfinite(s)) {
            fuzzsupport::Fail("a decoded sample is not finite");
        }
    }
    return 0;
}
