/*
 * Turns the bytes of a WAV file into float samples and float samples back into 16-bit PCM bytes.
 * Reading loads the whole file and hands it to the in-memory decoder, which walks the chunks in
 * file order: a format chunk must come before the data chunk, and the first data chunk ends the
 * walk. Writing builds the complete file in memory first, so a clip that cannot be encoded never
 * reaches the disk. Byte order is handled by hand in small helpers, so neither direction depends
 * on the machine's own.
 */
#include "platform/audio/WavFile.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/services/AtomicFile.h"

namespace platform {

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// WAV numbers are little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. The caller must
// have checked that the bytes exist.
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    // Each byte is widened before its shift, because a byte promoted to int and shifted by 24
    // could run into the sign bit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Reads one sample at `p`, scaling PCM so that full scale is 1. It relies on Decode having
// admitted only the listed format and size pairs: float that is not 32 bits is read as 64, and PCM
// that is not 8, 16 or 24 bits is read as 32. Finite 32-bit float samples pass unchanged, even
// beyond [-1, 1].
float DecodeSample(const uint8_t* p, uint16_t format, uint16_t bits) {
    if (format == kFormatFloat) {
        if (bits == 32) {
            const uint32_t u = U32(p);
            float f;
            std::memcpy(&f, &u, sizeof f);
            // NaN and infinities become silence, so they cannot spread through later arithmetic on
            // the samples.
            return std::isfinite(f) ? f : 0.0f;
        }
        const uint64_t u = static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        double d;
        std::memcpy(&d, &u, sizeof d);
        if (!std::isfinite(d)) {
            return 0.0f;
        }
        // Beyond the float range the conversion is undefined; such a sample is full scale.
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
            return d < 0.0 ? -1.0f : 1.0f;
        }
        return static_cast<float>(d);
    }
    switch (bits) {
    case 8:
        // 8-bit PCM is unsigned with its midpoint at 128, unlike the wider sizes: 0 gives -1, 128
        // gives 0 and 255 gives 0.9921875.
        return static_cast<float>(static_cast<int32_t>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
    case 24: {
        int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                         (static_cast<uint32_t>(p[2]) << 16));
        // Bit 23 is the sign of a 24-bit sample, and subtracting 2^24 extends it to 32 bits: the
        // bytes FF FF FF read as 16777215 and become -1.
        if (v & 0x800000) {
            v -= 0x1000000;
        }
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(U32(p))) / 2147483648.0);
    }
}

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
    }
}
// Appends exactly four characters, so `tag` must have at least that many; the terminating zero is
// not written.
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

} // namespace

Result<AudioClip> WavFile::Read(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // The largest file worth reading: the sample limit at 8 bytes a sample, plus room for other chunks.
    constexpr uintmax_t kMaxFileSize = static_cast<uintmax_t>(AudioClip::kMaxSamples) * 8u + (1u << 20);
    // Checked before anything is loaded, so that an oversized file costs no memory. This is only a
    // coarse bound; Decode applies the exact sample limit. When the size cannot be had, opening
    // the file decides.
    if (!ec && size > kMaxFileSize) {
        return Status::Error(path + ": too long (more than " + std::to_string(AudioClip::kMaxSamples) + " samples)");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Status::Error(path + ": cannot open the file");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Status::Error(path + ": cannot read the file");
    }
    return Decode(bytes, path);
}

Result<AudioClip> WavFile::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    const auto fail = [&name](const std::string& why) { return Status::Error(name + ": " + why); };
    // Bytes 4 to 7, the RIFF size, are not compared with the real length; the chunk walk below is
    // bounded by the bytes at hand instead.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file (no RIFF/WAVE header)");
    }
    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // Each round needs a full 8-byte chunk header. Fewer bytes left over at the end are ignored.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t bodyStart = pos + 8;
        // Written as a subtraction so that a huge size cannot wrap a sum. The loop condition keeps
        // `bodyStart` within the buffer, so the difference does not wrap either.
        if (size > bytes.size() - bodyStart) {
            return fail("chunk \"" + std::string(reinterpret_cast<const char*>(chunk), 4) +
                        "\" runs past the end of the file");
        }
        const uint8_t* body = chunk + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) {
                return fail("format chunk too short");
            }
            format = U16(body);
            channels = U16(body + 2);
            rate = U32(body + 4);
            blockAlign = U16(body + 12);
            bits = U16(body + 14);
            // The extensible layout keeps the real format further into the chunk, hence the longer
            // minimum. After this step the checks below treat both layouts alike.
            if (format == kFormatExtensible) {
                if (size < 40) {
                    return fail("extensible format chunk too short");
                }
                format = U16(body + 24);  // first two bytes of the sub-format GUID
            }
            const bool pcmOk = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            const bool floatOk = format == kFormatFloat && (bits == 32 || bits == 64);
            if (!pcmOk && !floatOk) {
                return fail("unsupported sample format (format " + std::to_string(format) + ", " +
                            std::to_string(bits) + " bits); expected PCM of 8, 16, 24 or 32 bits or 32/64-bit float");
            }
            if (channels < 1 || channels > AudioClip::kMaxChannels) {
                return fail("unsupported channel count " + std::to_string(channels));
            }
            if (rate < 1 || rate > static_cast<uint32_t>(AudioClip::kMaxSampleRate)) {
                return fail("unsupported sample rate " + std::to_string(rate));
            }
            // Samples are later found by stepping bits / 8 bytes, which holds only for tightly
            // packed frames: 2 channels of 24 bits need a block of 6. With at least one channel
            // and 8 bits, this also makes `blockAlign` non-zero for the divisions in the data
            // branch.
            if (blockAlign != channels * (bits / 8)) {
                return fail("block size " + std::to_string(blockAlign) + " does not match " +
                            std::to_string(channels) + " channels of " + std::to_string(bits) + " bits");
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return fail("data chunk before the format chunk");
            }
            if (size % blockAlign != 0) {
                return fail("data chunk ends inside a sample frame");
            }
            const size_t frames = size / blockAlign;
            // Counted in samples over all channels, not in frames, and before the resize, so the
            // limit also bounds the memory taken.
            if (static_cast<int64_t>(frames) * channels > AudioClip::kMaxSamples) {
                return fail("too long (more than " + std::to_string(AudioClip::kMaxSamples) + " samples)");
            }
            AudioClip clip;
            clip.sampleRate = static_cast<int32_t>(rate);
            clip.channels = channels;
            clip.path = name;
            clip.samples.resize(frames * channels);
            const size_t step = bits / 8;
            for (size_t i = 0; i < clip.samples.size(); ++i) {
                clip.samples[i] = DecodeSample(body + i * step, format, bits);
            }
            // Chunks after the first data chunk are not looked at. An empty data chunk yields a
            // clip without samples, not an error.
            return clip;
        }
        // A chunk of 5 bytes at position 12 has its body at 20 and the next chunk at 26. If the
        // last pad byte is absent, `pos` ends up one past the buffer and the loop stops.
        pos = bodyStart + size + (size & 1u);  // chunks are padded to even sizes
    }
    return fail(haveFormat ? "no data chunk" : "no format chunk");
}

int16_t WavFile::ToInt16(float sample) {
    // Clamped before scaling so that the result fits 16 bits; a NaN or infinity is written as
    // silence.
    const float s = std::isfinite(sample) ? (sample < -1.0f ? -1.0f : (sample > 1.0f ? 1.0f : sample)) : 0.0f;
    // Scaling by 32767 keeps both ends symmetric: 1 gives 32767 and -1 gives -32767, so -32768 is
    // not produced. Halves round away from zero: 0.5 gives 16383.5, written as 16384.
    const long v = std::lround(s * 32767.0f);
    return static_cast<int16_t>(v);
}

Status WavFile::Write16(const std::string& path, const AudioClip& clip) {
    Result<std::string> bytes = Encode16(clip, path);
    if (!bytes) {
        return bytes.GetStatus();
    }
    return AtomicFile::Write(path, bytes->data(), bytes->size());
}

Result<std::string> WavFile::Encode16(const AudioClip& clip, const std::string& name) {
    if (clip.channels < 1 || clip.channels > AudioClip::kMaxChannels || clip.sampleRate < 1 ||
        clip.sampleRate > AudioClip::kMaxSampleRate) {
        return Result<std::string>::Error(name + ": cannot write a clip of " + std::to_string(clip.channels) +
                                          " channels at " + std::to_string(clip.sampleRate) + " Hz");
    }
    // The RIFF size counts the data and 36 bytes of header in 32 bits.
    constexpr uint64_t kMaxDataBytes = uint64_t{0xFFFFFFFF} - 36;
    // Checked on every sample before counting frames, so that the count fits its 32 bits.
    if (static_cast<uint64_t>(clip.samples.size()) * 2u > kMaxDataBytes) {
        return Result<std::string>::Error(name + ": " + std::to_string(clip.samples.size()) +
                                          " samples are more than a 16-bit WAV file holds");
    }
    const uint32_t frames = static_cast<uint32_t>(clip.GetFrameCount());
    const uint32_t dataSize = frames * static_cast<uint32_t>(clip.channels) * 2u;
    std::vector<uint8_t> b;
    b.reserve(size_t{44} + size_t{dataSize});
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes. The data size
    // is even at 16 bits a sample, so no pad byte has to be added or counted.
    Put32(b, 36 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, kFormatPcm);
    Put16(b, static_cast<uint16_t>(clip.channels));
    Put32(b, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: stereo at 48000 Hz gives 192000 and 4.
    Put32(b, static_cast<uint32_t>(clip.sampleRate) * static_cast<uint32_t>(clip.channels) * 2u);
    Put16(b, static_cast<uint16_t>(clip.channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataSize);
    for (size_t i = 0; i < static_cast<size_t>(frames) * static_cast<size_t>(clip.channels); ++i) {
        Put16(b, static_cast<uint16_t>(ToInt16(clip.samples[i])));
    }
    return std::string(b.begin(), b.end());
}

} // namespace platform
