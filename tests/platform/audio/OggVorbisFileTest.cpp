/*
 * Encodes generated waves into a temporary folder and decodes them again, from the file or from
 * bytes in memory. Each read hands its clip over through MoveTo, whose message is empty on success
 * and otherwise starts with the name of the source. Against the original wave the samples are
 * compared by error energy, because the codec is lossy; two decodes of the same bytes must match
 * exactly.
 */
#include "platform/audio/OggVorbisFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

#include "../../support/TempDir.h"
#include "OggTestEncoder.h"
#include "platform/audio/AudioFile.h"

using platform::AudioClip;
using testsupport::TempDir;

TEST(OggVorbisFile, DecodesAnEncodedToneWithItsExactLength) {
    TempDir dir;
    constexpr int kRate = 22050;
    constexpr int kFrames = 11025 + 77;  // not a whole number of blocks
    std::vector<float> source(kFrames * 2);
    for (int i = 0; i < kFrames; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // Pitch and loudness differ between the channels, so swapping them would show as a large
        // error.
        source[2 * i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440.0f * t);
        source[2 * i + 1] = 0.25f * std::sin(2 * std::numbers::pi_v<float> * 660.0f * t);
    }
    const std::string path = dir / "tone.ogg";
    ASSERT_TRUE(testsupport::WriteOggVorbis(path, source, 2, kRate));

    AudioClip clip;
    ASSERT_EQ(platform::AudioFile::Read(path).MoveTo(clip).GetMessage(), "");
    EXPECT_EQ(clip.sampleRate, kRate);
    EXPECT_EQ(clip.channels, 2);
    ASSERT_EQ(clip.GetFrameCount(), kFrames);
    // Lossy, but close away from the very start.
    double errorEnergy = 0, signalEnergy = 0;
    // The index counts interleaved samples, so 2048 skips the first 1024 frames.
    for (size_t i = 2048; i < source.size(); ++i) {
        errorEnergy += (clip.samples[i] - source[i]) * (clip.samples[i] - source[i]);
        signalEnergy += source[i] * source[i];
    }
    // The error may hold at most a thousandth of the signal's energy, which is 30 dB below it.
    EXPECT_LT(errorEnergy / signalEnergy, 1e-3);
}

TEST(OggVorbisFile, BrokenStreamsAreReportedNotDecoded) {
    TempDir dir;
    std::vector<float> source(4000, 0.1f);
    const std::string good = dir / "good.ogg";
    ASSERT_TRUE(testsupport::WriteOggVorbis(good, source, 1, 8000));
    std::string bytes;
    {
        std::ifstream in(good, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first Ogg page, with the identification header, takes 58 bytes. The cut therefore keeps
    // that header but loses the comment and setup headers needed for decoding.
    const std::string headerOnly = dir.Write("cut.ogg", bytes.substr(0, 60));
    AudioClip clip;
    const std::string e = platform::OggVorbisFile::Read(headerOnly).MoveTo(clip).GetMessage();
    EXPECT_EQ(e.rfind(headerOnly + ": ", 0), 0u) << e;
    // A failed read leaves the clip at its defaults.
    EXPECT_EQ(clip.channels, 0);
}

TEST(OggVorbisFile, DecodesBytesInMemoryAsItReadsTheFile) {
    TempDir dir;
    std::vector<float> source(3000);
    for (size_t i = 0; i < source.size(); ++i) {
        source[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
    }
    const std::string path = dir / "tone.ogg";
    ASSERT_TRUE(testsupport::WriteOggVorbis(path, source, 1, 11025));
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

    AudioClip fromFile, fromMemory;
    ASSERT_EQ(platform::OggVorbisFile::Read(path).MoveTo(fromFile).GetMessage(), "");
    // The second argument is only a label here: it becomes the clip's path and the prefix of error
    // messages.
    ASSERT_EQ(platform::OggVorbisFile::Decode(bytes, "tone.ogg").MoveTo(fromMemory).GetMessage(), "");
    EXPECT_EQ(fromMemory.samples, fromFile.samples);
    EXPECT_EQ(fromMemory.channels, 1);
    EXPECT_EQ(fromMemory.sampleRate, 11025);
    EXPECT_EQ(fromMemory.path, "tone.ogg");

    const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 60);
    AudioClip none;
    EXPECT_EQ(platform::OggVorbisFile::Decode(cut, "cut.ogg").MoveTo(none).GetMessage().rfind("cut.ogg: ", 0), 0u);
    // Empty input is reported like a damaged stream.
    EXPECT_EQ(platform::OggVorbisFile::Decode({}, "empty.ogg").MoveTo(none).GetMessage().rfind("empty.ogg: ", 0), 0u);
    EXPECT_EQ(none.channels, 0);
}
