/*
 * Builds small WAV files in memory, byte by byte, and compares what the decoder makes of them with
 * exact sample values or exact error text. Most decoding tests go through MakeWav, whose output
 * passes to WavFile::Decode and then by MoveTo into an AudioClip, so one assertion on the message
 * covers both success and the reason for a failure. The writing tests go the other way, from a
 * clip to a file in a temporary folder, and read it back through AudioFile. Exact float comparison
 * is possible because the chosen samples are exact in binary or computed with the same division.
 */
#include "platform/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>

#include "../../support/TempDir.h"
#include "platform/audio/AudioFile.h"

using platform::AudioClip;
using platform::WavFile;
using testsupport::TempDir;

namespace {

// Appends the low 16 bits, low byte first, and drops higher bits: 0xFFFE becomes FE FF. Shifting
// keeps the result the same whatever the byte order of the machine.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
// Low half first, which together with Put16 gives little-endian order: 40 becomes 28 00 00 00 in
// hex.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters, so `t` must have at least four; shorter names need trailing
// spaces, as "fmt " has.
void Tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }

/// A WAV file with one format chunk and the given data bytes (sizes as declared, unless overridden).
std::vector<uint8_t> MakeWav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                             const std::vector<uint8_t>& data, bool extensible = false) {
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    Put32(b, 0);  // readers must not rely on it
    Tag(b, "WAVE");
    Tag(b, "LIST");  // an unrelated chunk of odd size, padded
    Put32(b, 3);
    // Three content bytes and one pad byte. A reader that skips only the declared 3 bytes lands
    // one byte early and misses the format chunk.
    b.insert(b.end(), {'a', 'b', 'c', 0});
    Tag(b, "fmt ");
    // The long form is the 16 common bytes plus 2 + 2 + 4 + 2 + 14 = 24 more. This size must
    // change with the fields written below, or the data chunk is no longer found.
    Put32(b, extensible ? 40 : 16);
    Put16(b, extensible ? 0xFFFE : format);
    Put16(b, channels);
    Put32(b, rate);
    // Multiplying before dividing keeps sample sizes below a byte from vanishing: 44100 * 1 * 4 /
    // 8 is 22050, while 4 / 8 alone would be 0.
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    if (extensible) {
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 3);
        // In the long form the real format code stands here, since the usual field holds 0xFFFE.
        Put16(b, format);
        for (int i = 0; i < 14; ++i) {
            b.push_back(0);
        }
    }
    Tag(b, "data");
    Put32(b, static_cast<uint32_t>(data.size()));
    // No pad byte follows, even for odd sizes such as the three bytes of pcm8, so the decoder has
    // to accept a last chunk that ends with the file.
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

} // namespace

TEST(WavFile, DecodesEverySampleFormatToTheSameValues) {
    // Each row encodes the samples -1, -0.5 and +0.5 (the extremes are exact in every format).
    struct Row {
        const char* name;
        uint16_t format;
        uint16_t bits;
        std::vector<uint8_t> data;
        bool extensible;
    };
    float f32[3] = {-1.0f, -0.5f, 0.5f};
    double f64[3] = {-1.0, -0.5, 0.5};
    std::vector<uint8_t> bytes32(12), bytes64(24);
    std::memcpy(bytes32.data(), f32, 12);  // the test machine is little-endian, like the format
    std::memcpy(bytes64.data(), f64, 24);
    // The 8-bit form is unsigned around 128: 0x40 is 64, and (64 - 128) / 128 = -0.5. The wider
    // integers are signed and low byte first: 00 C0 is -16384, and -16384 / 32768 = -0.5.
    const Row rows[] = {
        {"pcm8", 1, 8, {0x00, 0x40, 0xC0}, false},
        {"pcm16", 1, 16, {0x00, 0x80, 0x00, 0xC0, 0x00, 0x40}, false},
        {"pcm24", 1, 24, {0, 0, 0x80, 0, 0, 0xC0, 0, 0, 0x40}, false},
        {"pcm32", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0xC0, 0, 0, 0, 0x40}, false},
        {"float32", 3, 32, bytes32, false},
        {"float64", 3, 64, bytes64, false},
        {"extensible pcm16", 1, 16, {0x00, 0x80, 0x00, 0xC0, 0x00, 0x40}, true},
    };
    for (const Row& r : rows) {
        AudioClip clip;
        ASSERT_EQ(WavFile::Decode(MakeWav(r.format, 1, 22050, r.bits, r.data, r.extensible), "x.wav")
                      .MoveTo(clip)
                      .GetMessage(),
                  "")
            << r.name;
        EXPECT_EQ(clip.sampleRate, 22050) << r.name;
        EXPECT_EQ(clip.channels, 1) << r.name;
        EXPECT_EQ(clip.samples, (std::vector<float>{-1.0f, -0.5f, 0.5f})) << r.name;
    }
}

TEST(WavFile, Float64SamplesBeyondTheFloatRangeAreFullScale) {
    // Converting them would be undefined (and gave infinities); in-range values keep their value.
    const double f64[5] = {1e300, -1e300, 3.5e38, 1.5, -std::numeric_limits<double>::infinity()};
    std::vector<uint8_t> bytes(sizeof f64);
    std::memcpy(bytes.data(), f64, sizeof f64);
    AudioClip clip;
    ASSERT_EQ(WavFile::Decode(MakeWav(3, 1, 8000, 64, bytes), "x.wav").MoveTo(clip).GetMessage(), "");
    // 3.5e38 lies just above the largest float, about 3.4e38, so it becomes 1. 1.5 fits and is not
    // clamped to 1. Infinity is not treated as a large value: it turns into silence, unlike the
    // finite -1e300.
    EXPECT_EQ(clip.samples, (std::vector<float>{1.0f, -1.0f, 1.0f, 1.5f, 0.0f}));
}

TEST(WavFile, BrokenFilesNameTheFileAndTheProblem) {
    const std::vector<uint8_t> good = MakeWav(1, 2, 44100, 16, std::vector<uint8_t>(8, 0));
    std::vector<uint8_t> truncated = good;
    // The data chunk still declares 8 bytes but only 5 are left.
    truncated.resize(truncated.size() - 3);
    std::vector<uint8_t> notWave = good;
    // Offset 8 is the form name, after "RIFF" and its size, so the outer header stays valid.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    struct Row {
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    // Six bytes of 16-bit stereo are one and a half frames of 4 bytes. The last row keeps 24
    // bytes, the 12-byte header and the 12-byte padded LIST chunk, so the file ends cleanly
    // between chunks before any format is seen.
    const Row rows[] = {
        {{}, "x.wav: not a WAV file (no RIFF/WAVE header)"},
        {notWave, "x.wav: not a WAV file (no RIFF/WAVE header)"},
        {truncated, "x.wav: chunk \"data\" runs past the end of the file"},
        {MakeWav(2, 1, 44100, 4, {0, 0}), "x.wav: unsupported sample format (format 2, 4 bits)"},
        {MakeWav(1, 0, 44100, 16, {}), "x.wav: unsupported channel count 0"},
        {MakeWav(1, 1, 0, 16, {}), "x.wav: unsupported sample rate 0"},
        {MakeWav(1, 2, 44100, 16, {0, 0, 0, 0, 0, 0}), "x.wav: data chunk ends inside a sample frame"},
        {std::vector<uint8_t>(good.begin(), good.begin() + 24), "x.wav: no format chunk"},
    };
    for (const Row& r : rows) {
        AudioClip clip;
        const std::string e = WavFile::Decode(r.bytes, "x.wav").MoveTo(clip).GetMessage();
        // Compares just the beginning, so a message may go on with further detail.
        EXPECT_EQ(e.substr(0, std::strlen(r.expected)), r.expected);
        EXPECT_EQ(clip.channels, 0) << "a failed read leaves the clip alone";
    }
}

TEST(WavFile, WritesAndReadsBack16BitSamples) {
    TempDir dir;
    AudioClip clip;
    clip.sampleRate = 48000;
    clip.channels = 2;
    clip.samples = {0.0f, 1.0f, -1.0f, 0.25f, 2.0f, -7.0f};
    ASSERT_EQ(WavFile::Write16(dir / "a.wav", clip).GetMessage(), "");
    AudioClip back;
    ASSERT_EQ(platform::AudioFile::Read(dir / "a.wav").MoveTo(back).GetMessage(), "");
    EXPECT_EQ(back.sampleRate, 48000);
    EXPECT_EQ(back.channels, 2);
    ASSERT_EQ(back.GetFrameCount(), 3);
    // Written as round(s * 32767) after clamping, read back as v / 32768.
    const float expected[] = {0.0f, 32767 / 32768.0f, -32767 / 32768.0f, 8192 / 32768.0f, 32767 / 32768.0f,
                              -32767 / 32768.0f};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(back.samples[i], expected[i]) << i;
    }
}

// A clip the 16-bit form cannot hold is refused with one message naming the file, and nothing is written
// (the capture tool's sound file goes through Encode16 the same way).
TEST(WavFile, AClipThatCannotBeWrittenIsRefusedByNameAndLeavesNoFile) {
    struct Case {
        int32_t channels, sampleRate;
        const char* why;
    } cases[] = {
        {0, 48000, "cannot write a clip of 0 channels at 48000 Hz"},
        {AudioClip::kMaxChannels + 1, 48000, "cannot write a clip of 9 channels at 48000 Hz"},
        {2, 0, "cannot write a clip of 2 channels at 0 Hz"},
        {2, AudioClip::kMaxSampleRate + 1, "cannot write a clip of 2 channels at 384001 Hz"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        AudioClip clip;
        clip.channels = c.channels;
        clip.sampleRate = c.sampleRate;
        // 18 samples make whole frames for both 2 and 9 channels, so an incomplete frame cannot be
        // the cause of the refusal there.
        clip.samples.assign(18, 0.5f);
        const platform::Result<std::string> bytes = WavFile::Encode16(clip, "sound.wav");
        EXPECT_EQ(bytes.GetMessage(), std::string("sound.wav: ") + c.why);
        const std::string path = dir / "a.wav";
        EXPECT_EQ(WavFile::Write16(path, clip).GetMessage(), path + ": " + c.why);
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << c.why;
    }
}

TEST(AudioFile, TellsFormatsApartByContent) {
    TempDir dir;
    // The name promises a WAV file but the content does not, and the expected message shows that
    // the content decides.
    const std::string text = dir.Write("song.wav", "this is not audio");
    AudioClip clip;
    EXPECT_EQ(platform::AudioFile::Read(text).MoveTo(clip).GetMessage(), text + ": not a " + platform::AudioFile::SupportedKinds() + " file");
    EXPECT_EQ(platform::AudioFile::Read(dir / "missing.ogg").MoveTo(clip).GetMessage(),
              (dir / "missing.ogg") + ": cannot open the file");
    const std::string fakeOgg = dir.Write("fake.ogg", "OggS and then nothing useful at all");
    const std::string e = platform::AudioFile::Read(fakeOgg).MoveTo(clip).GetMessage();
    // Checks the file name prefix and leaves the wording of the reason open.
    EXPECT_EQ(e.rfind(fakeOgg + ": ", 0), 0u) << e;
    EXPECT_EQ(clip.channels, 0);
}
