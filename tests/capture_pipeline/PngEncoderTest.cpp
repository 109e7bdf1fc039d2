/*
 * Encodes generated images to PNG and checks that decoding gives back the source pixels, enlarged
 * by the requested scale. Make fills an image from a seed, and each Case joins one such image with
 * encoder settings and a thread count. The parameterised test compares the result with
 * Image::Enlarged twice, through PngFile and through libpng, so a mistake shared by the encoder
 * and PngFile still shows. Two smaller tests cover the detection of opaque images and the refusal
 * of sizes that cannot be encoded.
 */
#include "platform/render/PngEncoder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <random>

#include "platform/render/PngFile.h"

using platform::Image;
using platform::PngEncoder;
using platform::Rgba8;

namespace {

// Decodes with libpng's simplified reader, independently of PngFile.
bool DecodeWithLibpng(const std::vector<uint8_t>& bytes, Image& out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        return false;
    }
    // Set after the header is read, because that call fills in the file's own format. Asking for
    // RGBA makes an RGB file come back with alpha 255, so it compares with the source directly.
    img.format = PNG_FORMAT_RGBA;
    out.Resize(static_cast<int32_t>(img.width), static_cast<int32_t>(img.height));
    // A row stride of 0 tells libpng that the rows are tightly packed.
    const bool ok = png_image_finish_read(&img, nullptr, out.Data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

enum class Content { Flat, Noise, Transparent, PixelArt };

Image Make(int32_t w, int32_t h, Content content, uint32_t seed) {
    Image img(w, h, {20, 40, 60, 255});
    std::mt19937 rng(seed);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            Rgba8& p = img.At(x, y);
            switch (content) {
            case Content::Flat:
                break;
            case Content::Noise:
                p = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), static_cast<uint8_t>(rng()), 255};
                break;
            case Content::Transparent:
                // Alpha is 0 for at least a third of the pixels while their colour still varies,
                // so colour under full transparency is part of the exact comparison.
                p = {static_cast<uint8_t>(rng()), static_cast<uint8_t>(x), static_cast<uint8_t>(y),
                     static_cast<uint8_t>(rng() % 3 == 0 ? 0 : rng())};
                break;
            case Content::PixelArt:
                // Cells of 5x3 pixels form diagonal stripes, with white dashes drawn over them:
                // (11, 7) is in cell 2 + 2 = 4, so it is coloured first and then turned white.
                if (((x / 5) + (y / 3)) % 4 == 0) {
                    p = {200, 30, static_cast<uint8_t>(y / 4), 255};
                }
                if (y % 7 == 0 && x % 11 < 3) {
                    p = {255, 255, 255, 255};
                }
                break;
            }
        }
    }
    return img;
}

struct Case {
    const char* name;
    int32_t w, h;
    Content content;
    int32_t scale;
    int32_t level;
    int32_t bandRows;
    int32_t threads;
};
// Failures and test lists show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class PngEncoderRoundTrip : public ::testing::TestWithParam<Case> {};

TEST_P(PngEncoderRoundTrip, DecodesToTheEnlargedInputExactly) {
    const Case& c = GetParam();
    // The seed depends on the size alone, so a failing case repeats with the same pixels.
    const Image source = Make(c.w, c.h, c.content, static_cast<uint32_t>(c.w * 7919 + c.h));
    const Image expected = source.Enlarged(c.scale);
    std::vector<uint8_t> bytes;
    ASSERT_EQ(PngEncoder::Encode(source, {c.scale, c.level, c.bandRows}, c.threads).MoveTo(bytes).GetMessage(), "");

    Image viaPngFile;
    ASSERT_EQ(platform::PngFile::Decode(bytes, c.name).MoveTo(viaPngFile).GetMessage(), "");
    EXPECT_TRUE(viaPngFile == expected);

    Image viaLibpng;
    ASSERT_TRUE(DecodeWithLibpng(bytes, viaLibpng));
    EXPECT_TRUE(viaLibpng == expected);
}

// Where bandRows is above 1 it divides neither the source height nor the enlarged one (23 and 46
// rows by 5 leave 3 and 1). Names must be unique and alphanumeric, since they become test names.
INSTANTIATE_TEST_SUITE_P(
    Images, PngEncoderRoundTrip,
    ::testing::Values(Case{"OnePixel", 1, 1, Content::Noise, 1, 1, 0, 1},
                      Case{"OnePixelEnlarged", 1, 1, Content::Transparent, 3, 1, 0, 1},
                      Case{"OddSizeNoise", 37, 23, Content::Noise, 1, 1, 4, 3},
                      Case{"OddSizeNoiseEnlarged", 37, 23, Content::Noise, 2, 1, 5, 4},
                      Case{"TransparentBandsOfOneRow", 19, 31, Content::Transparent, 1, 6, 1, 8},
                      Case{"TransparentEnlarged", 64, 40, Content::Transparent, 3, 1, 0, 2},
                      Case{"FlatManyBands", 300, 200, Content::Flat, 2, 1, 7, 4},
                      Case{"PixelArtStored", 101, 57, Content::PixelArt, 2, 0, 9, 3},
                      Case{"PixelArtBest", 101, 57, Content::PixelArt, 4, 9, 0, 2},
                      Case{"WideNoiseOneBand", 1000, 3, Content::Noise, 1, 1, 0, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(PngEncoder, StoresRgbOnlyWhenEveryPixelIsOpaque) {
    Image opaque(8, 8, {1, 2, 3, 255});
    EXPECT_TRUE(PngEncoder::Plan(opaque)->IsOpaque());
    // The smallest possible change, in the last pixel.
    opaque.At(7, 7).a = 254;
    EXPECT_FALSE(PngEncoder::Plan(opaque)->IsOpaque());
}

TEST(PngEncoder, RefusesEmptyAndOversizedImages) {
    const auto empty = PngEncoder::Encode(Image());
    EXPECT_EQ(empty.GetMessage(), "cannot encode an empty image");
    EXPECT_FALSE(empty.IsOk()); // no bytes
    // The limit applies after enlarging: 2000 x 9 = 18000 exceeds 16384.
    const auto oversized = PngEncoder::Encode(Image(2000, 10), {.scale = 9});
    EXPECT_EQ(oversized.GetMessage(), "image size 18000x90 is too large (at most 16384 pixels on a side)");
    EXPECT_FALSE(oversized.IsOk());
    const Image wide(2000, 10);
    EXPECT_EQ(PngEncoder::Plan(wide, {.scale = 9}).GetMessage(), oversized.GetMessage());
}

} // namespace
