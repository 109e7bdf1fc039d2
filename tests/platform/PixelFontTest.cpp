#include "platform/render/PixelFont.h"

#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "platform/render/UIText.h"

using namespace platform;

namespace {

std::string Row(const Image& img, int y) {
    std::string s;
    for (int x = 0; x < img.GetWidth(); ++x) {
        s += img.At(x, y).a ? '#' : '.';
    }
    return s;
}

} // namespace

TEST(PixelFont, DrawsGlyphsAtAWholePixelScale) {
    Image img(8, 5);
    PixelFont::Draw(img, 0, 0, "hi", {255, 255, 255, 255}, 1);
    EXPECT_EQ(Row(img, 0), "#.#.###.");
    EXPECT_EQ(Row(img, 2), "###..#..");
    EXPECT_EQ(Row(img, 4), "#.#.###.");
    Image big(6, 10);
    PixelFont::Draw(big, 0, 0, "L", {255, 255, 255, 255}, 2);
    EXPECT_EQ(Row(big, 9), "######");
    EXPECT_EQ(Row(big, 0), "##....");
    int32_t w = 0, h = 0;
    PixelFont::Measure("AB\nC", 2, w, h);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 22);
}

TEST(PixelFont, UITextIsDrawnOverTheSpritesAroundItsObject) {
    testsupport::TestWorld w(32, 16);
    Camera* cam = w.MainCamera({0, 0, -10});
    cam->backgroundColor = {0, 0, 0, 0};
    auto* text = w.Object("Caption")->AddComponent<UIText>();
    text->text = "I";
    text->fontSize = 6;
    w.Frames(1);
    const Image& frame = w.engine.GetFrameImage();
    // A 3 x 5 glyph centred on the screen's centre (16, 8): columns 14 to 16, rows 5 to 9.
    EXPECT_EQ(Row(frame, 5).substr(13, 5), ".###.");
    EXPECT_EQ(Row(frame, 7).substr(13, 5), "..#..");
    EXPECT_EQ(Row(frame, 4), std::string(32, '.'));
}

TEST(PixelFont, HugeScalesAreHeldAndDrawOnlyWhatTheImageShows) {
    // Scales from the largest font sizes: the sizes stay within the int range instead of wrapping.
    int32_t w = 0, h = 0;
    PixelFont::Measure("AB\nC", INT32_MAX / PixelFont::kLineHeight, w, h);
    EXPECT_EQ(w, 7 * PixelFont::kMaxScale);
    EXPECT_EQ(h, 11 * PixelFont::kMaxScale);
    PixelFont::Measure(std::string(200000, 'A'), PixelFont::kMaxScale, w, h);
    EXPECT_EQ(w, INT32_MAX);
    // A glyph far larger than the image, with its top-left corner above and left of it: the image shows
    // part of the filled first row of "T" (rows 0 to scale-1) and nothing of the second line.
    Image img(4, 4);
    PixelFont::Draw(img, -10, -(PixelFont::kMaxScale - 2), "T\nT", {255, 255, 255, 255}, INT32_MAX);
    EXPECT_EQ(Row(img, 0), "####");
    EXPECT_EQ(Row(img, 1), "####");
    EXPECT_EQ(Row(img, 2), "....");
}

TEST(PixelFont, AUITextWithTheLargestFontSizeRendersWithoutOverflow) {
    testsupport::TestWorld w(16, 8);
    w.MainCamera({0, 0, -10});
    auto* text = w.Object("Caption")->AddComponent<UIText>();
    text->text = "HI\nTHERE";
    text->fontSize = INT32_MAX;
    w.Frames(1);
    EXPECT_EQ(w.engine.GetFrameImage().GetWidth(), 16);
}
