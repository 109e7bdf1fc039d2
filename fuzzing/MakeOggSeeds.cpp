// Writes the Ogg Vorbis seeds of the Ogg harness into the folder given: short tones, mono and stereo, at
// two rates. Run by make-corpus.py; the encoder is the one the decoder tests use.

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "platform/audio/OggTestEncoder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    struct Seed {
        const char* name;
        int channels;
        int rate;
        int frames;
    };
    for (const Seed& s : {Seed{"mono-8k.ogg", 1, 8000, 600}, Seed{"stereo-22k.ogg", 2, 22050, 3000},
                          Seed{"silence-11k.ogg", 1, 11025, 64}}) {
        std::vector<float> samples(static_cast<size_t>(s.frames * s.channels));
        for (size_t i = 0; i < samples.size(); ++i) {
            const float t = static_cast<float>(i / static_cast<size_t>(s.channels)) / static_cast<float>(s.rate);
            samples[i] = s.frames > 100 ? 0.4f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * t) : 0.0f;
        }
        const std::string path = std::string(argv[1]) + "/" + s.name;
        if (!testsupport::WriteOggVorbis(path, samples, s.channels, s.rate)) {
            std::fprintf(stderr, "%s: cannot write\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
