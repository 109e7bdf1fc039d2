/*
 * Decodes Ogg Vorbis data, from a path or from memory, into one AudioClip of interleaved floats.
 * Both entry points only open the stream; DecodeOpened then does the rest and closes it however it
 * returns. For bytes in memory, libvorbisfile reads through callbacks over a MemoryStream, whose
 * offset plays the part of a file position.
 */
#include "platform/audio/OggVorbisFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The header's static default callbacks would be unused here.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

namespace platform {

namespace {

std::string Describe(int code) {
    switch (code) {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not an Ogg Vorbis file";
    case OV_EVERSION:
        return "unsupported Vorbis version";
    case OV_EBADHEADER:
        return "broken Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    case OV_HOLE:
        return "damaged or missing data";
    case OV_EBADLINK:
        return "broken stream link";
    default:
        return "cannot decode (error " + std::to_string(code) + ")";
    }
}

struct MemoryStream {
    const std::vector<uint8_t>* bytes;
    size_t offset;
};

// Copies whole items only, as fread does: with 10 bytes left, size 4 and count 5, it copies 2
// items (8 bytes) and returns 2. At the end of the bytes it returns 0.
size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
    auto* m = static_cast<MemoryStream*>(source);
    // Cannot wrap below zero, because MemorySeek keeps the offset within the size.
    const size_t left = m->bytes->size() - m->offset;
    const size_t n = size == 0 ? 0 : std::min(count, left / size);
    if (n > 0) {
        std::memcpy(out, m->bytes->data() + m->offset, n * size);
        m->offset += n * size;
    }
    return n;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
    auto* m = static_cast<MemoryStream*>(source);
    const auto size = static_cast<ogg_int64_t>(m->bytes->size());
    const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->offset) : size;
    // Compared without adding base and offset first, so a huge offset cannot overflow. With size
    // 100 and base 40, offsets from -40 to 60 pass; 60 lands on the end, which is a valid
    // position.
    if (offset < -base || offset > size - base) {
        return -1;
    }
    m->offset = static_cast<size_t>(base + offset);
    return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->offset); }

// Takes ownership of an opened stream: decodes it whole and closes it.
Result<AudioClip> DecodeOpened(OggVorbis_File& vf, const std::string& path) {
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};

    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->channels > AudioClip::kMaxChannels) {
        return Status::Error(path + ": unsupported channel count " + std::to_string(info ? info->channels : 0));
    }
    if (info->rate < 1 || info->rate > AudioClip::kMaxSampleRate) {
        return Status::Error(path + ": unsupported sample rate " + std::to_string(info ? info->rate : 0));
    }
    AudioClip clip;
    clip.channels = info->channels;
    clip.sampleRate = static_cast<int32_t>(info->rate);
    clip.path = path;
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // Only saves reallocations. The total can be negative when the length is unknown, so the
    // sample limit is enforced again in the loop.
    if (total > 0 && total * clip.channels <= AudioClip::kMaxSamples) {
        clip.samples.reserve(static_cast<size_t>(total * clip.channels));
    }
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        const long frames = ov_read_float(&vf, &pcm, 4096, &link);
        if (frames == 0) {
            break;
        }
        // A hole in the data also ends up here, so a damaged file fails as a whole instead of
        // giving a clip with a gap.
        if (frames < 0) {
            return Status::Error(path + ": " + Describe(static_cast<int>(frames)));
        }
        const vorbis_info* now = ov_info(&vf, link);
        // An Ogg file may chain several streams, each with its own format, but a clip has room for
        // just one.
        if (!now || now->channels != clip.channels || now->rate != clip.sampleRate) {
            return Status::Error(path + ": the stream changes its channel count or sample rate");
        }
        if (static_cast<int64_t>(clip.samples.size()) + frames * clip.channels > AudioClip::kMaxSamples) {
            return Status::Error(path + ": too long (more than " + std::to_string(AudioClip::kMaxSamples) +
                                 " samples)");
        }
        for (long i = 0; i < frames; ++i) {
            for (int32_t c = 0; c < clip.channels; ++c) {
                // The decoder gives one array per channel; this order interleaves them, so stereo
                // is stored as left 0, right 0, left 1, right 1.
                const float s = pcm[c][i];
                clip.samples.push_back(std::isfinite(s) ? s : 0.0f);
            }
        }
    }
    return clip;
}

} // namespace

Result<AudioClip> OggVorbisFile::Read(const std::string& path) {
    OggVorbis_File vf;
    if (const int rc = ov_fopen(path.c_str(), &vf); rc != 0) {
        return Status::Error(path + ": " + Describe(rc));
    }
    return DecodeOpened(vf, path);
}

Result<AudioClip> OggVorbisFile::Decode(const std::vector<uint8_t>& bytes, const std::string& nameForErrors) {
    MemoryStream stream{&bytes, 0};
    // There is no close callback because the bytes belong to the caller. The stream object lives
    // on this stack frame, which outlasts the decoding.
    const ov_callbacks callbacks{MemoryRead, MemorySeek, nullptr, MemoryTell};
    OggVorbis_File vf;
    if (const int rc = ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks); rc != 0) {
        return Status::Error(nameForErrors + ": " + Describe(rc));
    }
    return DecodeOpened(vf, nameForErrors);
}

} // namespace platform
