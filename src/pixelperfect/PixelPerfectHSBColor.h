#pragma once
/// A colour as hue, saturation and brightness (with alpha), convertible to and from RGBA and blendable so
/// that hues take the short way around the colour wheel.

#include <string>

#include "platform/math/Color.h"

namespace platform {
class Log;
}

namespace game {

struct PixelPerfectHSBColor {
    float h = 0.0f;  ///< hue as a fraction of a full turn: 0 red, 1/3 green, 2/3 blue
    float s = 0.0f;  ///< saturation
    float b = 0.0f;  ///< brightness: the largest of red, green and blue
    float a = 1.0f;  ///< alpha, carried through unchanged

    PixelPerfectHSBColor() = default;
    PixelPerfectHSBColor(float h_, float s_, float b_, float a_) : h(h_), s(s_), b(b_), a(a_) {}
    PixelPerfectHSBColor(float h_, float s_, float b_) : h(h_), s(s_), b(b_), a(1.0f) {}
    explicit PixelPerfectHSBColor(const platform::Color& color) : PixelPerfectHSBColor(FromColor(color)) {}

    static PixelPerfectHSBColor FromColor(const platform::Color& color);
    static platform::Color ToColor(const PixelPerfectHSBColor& hsbColor);
    platform::Color ToColor() const { return ToColor(*this); }

    /// "H:" h " S:" s " B:" b, each in the 7-significant-digit general form; alpha is not shown.
    std::string ToString() const;

    static PixelPerfectHSBColor Lerp(const PixelPerfectHSBColor& a, const PixelPerfectHSBColor& b, float t);

    /// Developer self-test: writes a handful of sample conversions to `log`. Nothing calls it.
    static void Test(platform::Log& log);
};

} // namespace game
