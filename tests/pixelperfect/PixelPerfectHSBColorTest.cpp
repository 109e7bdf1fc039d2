/*
 * Checks the conversion between RGB and hue, saturation and brightness, the blending of two such
 * colours, their text form and the parallax layer colours built on them. Hue is a fraction of a
 * full turn, so red is 0, green 1/3 and blue 2/3. The two helpers compare with a small tolerance
 * for the colour channels but exactly for alpha, which the conversions pass through unchanged.
 */
#include "pixelperfect/PixelPerfectHSBColor.h"

#include <gtest/gtest.h>

#include "../support/TestWorld.h"
#include "pixelperfect/PixelPerfectCamera.h"

using game::PixelPerfectHSBColor;
using platform::Color;

namespace {

void ExpectHsb(const PixelPerfectHSBColor& c, float h, float s, float b, float a = 1.0f) {
    EXPECT_FLOAT_EQ(c.h, h);
    EXPECT_FLOAT_EQ(c.s, s);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_EQ(c.a, a);
}

void ExpectColor(const Color& c, float r, float g, float b, float a = 1.0f) {
    EXPECT_NEAR(c.r, r, 1e-6f);
    EXPECT_NEAR(c.g, g, 1e-6f);
    EXPECT_NEAR(c.b, b, 1e-6f);
    EXPECT_EQ(c.a, a);
}

} // namespace

TEST(PixelPerfectHSBColor, ConvertsPrimariesAndMixesBothWays) {
    // The last entry crosses the wrap at red: with green 0 and blue 0.5 the hue is -0.5 / 6 of a
    // turn, which becomes 11/12.
    const std::pair<Color, float> hues[] = {
        {{1, 0, 0}, 0.0f},         {{0, 1, 0}, 1.0f / 3.0f}, {{0, 0, 1}, 2.0f / 3.0f},   {{1, 1, 0}, 1.0f / 6.0f},
        {{1, 0, 1}, 5.0f / 6.0f}, {{0, 1, 1}, 0.5f},        {{1, 0, 0.5f}, 11.0f / 12.0f},
    };
    for (const auto& [rgb, hue] : hues) {
        const PixelPerfectHSBColor hsb = PixelPerfectHSBColor::FromColor(rgb);
        ExpectHsb(hsb, hue, 1, 1);
        ExpectColor(hsb.ToColor(), rgb.r, rgb.g, rgb.b);
    }
    // Greys have no hue, so hue and saturation are both 0 and only the brightness differs. Black
    // still keeps its alpha.
    ExpectHsb(PixelPerfectHSBColor::FromColor({1, 1, 1}), 0, 0, 1);
    ExpectHsb(PixelPerfectHSBColor::FromColor({0.5f, 0.5f, 0.5f}), 0, 0, 0.5f);
    ExpectHsb(PixelPerfectHSBColor::FromColor({0, 0, 0, 0.5f}), 0, 0, 0, 0.5f);
    EXPECT_EQ(PixelPerfectHSBColor(Color{1, 0, 0}).h, 0.0f);
}

TEST(PixelPerfectHSBColor, HueOfAFullTurnIsRedAndBeyondIsBlack) {
    ExpectColor(PixelPerfectHSBColor(1, 1, 1).ToColor(), 1, 0, 0);
    // Hue is not wrapped: past 1 the colour is black, and so is a hue that is not a number, while
    // a negative hue gives red.
    ExpectColor(PixelPerfectHSBColor(1.01f, 1, 1, 0.25f).ToColor(), 0, 0, 0, 0.25f);
    ExpectColor(PixelPerfectHSBColor(std::nanf(""), 1, 1).ToColor(), 0, 0, 0);
    ExpectColor(PixelPerfectHSBColor(-0.1f, 1, 1).ToColor(), 1, 0, 0);
    EXPECT_EQ(PixelPerfectHSBColor(0.2f, 1, 1, 7.0f).ToColor().a, 7.0f);
}

TEST(PixelPerfectHSBColor, ToStringUsesTheGeneralForm) {
    EXPECT_EQ(PixelPerfectHSBColor(0.5f, 1, 1, 1).ToString(), "H:0.5 S:1 B:1");
    // Seven significant digits, no trailing zeros, and alpha is left out.
    EXPECT_EQ(PixelPerfectHSBColor(1.0f / 3.0f, 0.25f, 0, 1).ToString(), "H:0.3333333 S:0.25 B:0");
}

TEST(PixelPerfectHSBColor, LerpTakesTheShortWayAndHandlesBlackAndGrey) {
    const auto red = PixelPerfectHSBColor::FromColor({1, 0, 0});
    const auto blue = PixelPerfectHSBColor::FromColor({0, 0, 1});
    // From 0 to 2/3 the short way runs backwards by 1/3, so halfway is -1/6, wrapped to 5/6.
    ExpectHsb(PixelPerfectHSBColor::Lerp(red, blue, 0.5f), 5.0f / 6.0f, 1, 1);
    // A factor above 1 is clamped and gives the end colour.
    ExpectHsb(PixelPerfectHSBColor::Lerp(red, blue, 2.0f), 2.0f / 3.0f, 1, 1);
    // Black takes hue and saturation from the other colour, so only the brightness is blended.
    ExpectHsb(PixelPerfectHSBColor::Lerp(PixelPerfectHSBColor::FromColor({0, 0, 0}), red, 0.5f), 0, 1, 0.5f);
    // Grey takes only the hue from the other colour. Saturation and brightness are blended: 0 to 1
    // gives 0.5, and 0.5 to 1 gives 0.75.
    ExpectHsb(PixelPerfectHSBColor::Lerp(PixelPerfectHSBColor::FromColor({0.5f, 0.5f, 0.5f}), blue, 0.5f), 2.0f / 3.0f,
              0.5f, 0.75f);
    // A difference of exactly half a turn goes forward.
    ExpectHsb(PixelPerfectHSBColor::Lerp({0.0f, 1, 1}, {0.5f, 1, 1}, 0.5f), 0.25f, 1, 1);
}

TEST(PixelPerfectHSBColor, ParallaxLayerColours) {
    testsupport::TestWorld w(16, 16);
    // The object has no Camera component, as the layer colours do not need one.
    auto* ppc = w.Object("Cam")->AddComponent<game::PixelPerfectCamera>();
    // The table follows hue = layer / 10 at full saturation: layer 2 has hue 0.2, which is (0.8,
    // 1, 0), and layer 10 comes back to red.
    const float expected[][3] = {{1, 0, 0},   {1, 0.6f, 0}, {0.8f, 1, 0}, {0.2f, 1, 0}, {0, 1, 0.4f}, {0, 1, 1},
                                 {0, 0.4f, 1}, {0.2f, 0, 1}, {0.8f, 0, 1}, {1, 0, 0.6f}, {1, 0, 0}};
    for (int layer = 0; layer <= 10; ++layer) {
        const Color c = ppc->GetParallaxLayerColor(layer);
        EXPECT_NEAR(c.r, expected[layer][0], 1e-5f) << layer;
        EXPECT_NEAR(c.g, expected[layer][1], 1e-5f) << layer;
        EXPECT_NEAR(c.b, expected[layer][2], 1e-5f) << layer;
    }
    // Layer 11 has hue 1.1 and is black, layer -3 has a negative hue and is red.
    ExpectColor(ppc->GetParallaxLayerColor(11), 0, 0, 0);
    ExpectColor(ppc->GetParallaxLayerColor(-3), 1, 0, 0);
    // A layer count of zero must not fail, and gives black even for layer 0.
    ppc->parallaxLayerCount = 0;
    ExpectColor(ppc->GetParallaxLayerColor(0), 0, 0, 0);
    ExpectColor(ppc->GetParallaxLayerColor(4), 0, 0, 0);
}

TEST(PixelPerfectHSBColor, SelfTestWritesToTheLog) {
    platform::Log log;
    PixelPerfectHSBColor::Test(log);
    ASSERT_FALSE(log.GetLines().empty());
    EXPECT_EQ(log.GetLines()[0].text, "RGB(1, 0, 0) -> H:0 S:1 B:1 -> RGB(1, 0, 0)");
}
