/*
 * Converts between RGBA and hue, saturation and brightness by 60-degree sectors of the colour
 * wheel, and blends two such colours. Hue is stored as a fraction of a turn while the formulas
 * work in degrees, so the conversions and Lerp scale by 360. Lerp relies on FromColor giving grey
 * a saturation of 0 and black a brightness of 0 to tell when a hue carries no meaning.
 */
#include "pixelperfect/PixelPerfectHSBColor.h"

#include <algorithm>
#include <cmath>

#include "platform/math/MathUtil.h"
#include "platform/math/TextFormat.h"
#include "platform/runtime/Log.h"

namespace game {

using platform::Color;

PixelPerfectHSBColor PixelPerfectHSBColor::FromColor(const Color& color) {
    const float r = color.r, g = color.g, b = color.b;
    const float max = std::max(r, std::max(g, b));
    // Black returns early because the saturation below divides by max.
    if (max <= 0.0f) {
        return {0.0f, 0.0f, 0.0f, color.a};
    }
    const float min = std::min(r, std::min(g, b));
    const float dif = max - min;
    float hue = 0.0f;
    if (max > min) {
        // Green is tested first, so it wins ties: yellow (1, 1, 0) gives (0 - 1) / 1 * 60 + 120 =
        // 60 degrees.
        if (g == max) {
            hue = (b - r) / dif * 60.0f + 120.0f;
        } else if (b == max) {
            hue = (r - g) / dif * 60.0f + 240.0f;
        } else if (b > g) {
            // Red with more blue than green lies just below a full turn: (1, 0, 0.5) gives -30 +
            // 360 = 330 degrees, not a negative hue.
            hue = (g - b) / dif * 60.0f + 360.0f;
        } else {
            hue = (g - b) / dif * 60.0f;
        }
        if (hue < 0.0f) {
            hue = hue + 360.0f;
        }
    }
    PixelPerfectHSBColor out;
    out.h = hue * 0.0027777778f;
    out.s = dif / max;
    out.b = max;
    out.a = color.a;
    return out;
}

Color PixelPerfectHSBColor::ToColor(const PixelPerfectHSBColor& hsb) {
    float r = hsb.b, g = hsb.b, bl = hsb.b;
    if (hsb.s != 0.0f) {
        const float hue = hsb.h * 360.0f;
        const float dif = hsb.b * hsb.s;
        const float min = hsb.b - dif;
        const float max = hsb.b;
        // In each sector one channel stays at max, one at min, and the third ramps between them.
        // Hue 30 at full saturation and brightness gives (1, 0.5, 0).
        if (hue < 60.0f) {
            r = max;
            g = min + hue * dif / 60.0f;
            bl = min;
        } else if (hue < 120.0f) {
            r = min + dif * (hue - 120.0f) / -60.0f;
            g = max;
            bl = min;
        } else if (hue < 180.0f) {
            r = min;
            g = max;
            bl = min + dif * (hue - 120.0f) / 60.0f;
        } else if (hue < 240.0f) {
            r = min;
            g = min + dif * (hue - 240.0f) / -60.0f;
            bl = max;
        } else if (hue < 300.0f) {
            r = min + dif * (hue - 240.0f) / 60.0f;
            g = min;
            bl = max;
        } else if (hue <= 360.0f) {
            // A hue of exactly one full turn also lands here and gives red, the same as hue 0;
            // Lerp can return such a hue.
            r = max;
            g = min;
            bl = min + dif * (hue - 360.0f) / -60.0f;
        } else {
            r = g = bl = 0.0f;  // above a full turn, or not a number
        }
    }
    return {platform::Clamp01(r), platform::Clamp01(g), platform::Clamp01(bl), hsb.a};
}

std::string PixelPerfectHSBColor::ToString() const {
    using platform::FormatGeneral;
    return "H:" + FormatGeneral(h) + " S:" + FormatGeneral(s) + " B:" + FormatGeneral(b);
}

PixelPerfectHSBColor PixelPerfectHSBColor::Lerp(const PixelPerfectHSBColor& a, const PixelPerfectHSBColor& b, float t) {
    const float tc = platform::Clamp01(t);
    const auto lerp = [tc](float x, float y) { return x + (y - x) * tc; };
    float hue;
    float sat;
    // Black has no hue or saturation worth blending, so the other colour supplies both, and only
    // brightness and alpha fade.
    if (a.b == 0.0f) {
        hue = b.h;
        sat = b.s;
    } else if (b.b == 0.0f) {
        hue = a.h;
        sat = a.s;
    } else {
        if (a.s == 0.0f) {
            hue = b.h;
        } else if (b.s == 0.0f) {
            hue = a.h;
        } else {
            const float x = a.h * 360.0f;
            const float y = b.h * 360.0f;
            float d = y - x;
            while (d < 0.0f) {
                d += 360.0f;
            }
            while (d > 360.0f) {
                d -= 360.0f;
            }
            // More than half a turn one way is shorter the other way: red at 0 to blue at 240
            // becomes -120, so at 0.5 the angle is -60, wrapped to 300. Exactly 180 keeps the
            // upward direction.
            if (d > 180.0f) {
                d -= 360.0f;
            }
            float angle = x + d * tc;
            while (angle < 0.0f) {
                angle += 360.0f;
            }
            while (angle > 360.0f) {
                angle -= 360.0f;
            }
            hue = angle / 360.0f;
        }
        sat = lerp(a.s, b.s);
    }
    return {hue, sat, lerp(a.b, b.b), lerp(a.a, b.a)};
}

void PixelPerfectHSBColor::Test(platform::Log& log) {
    // The grey sample takes the zero-saturation path, and the last one the red sector just below a
    // full turn.
    const Color samples[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0.5f, 0.5f, 0.5f}, {1, 0, 0.5f}};
    for (const Color& c : samples) {
        const PixelPerfectHSBColor hsb = FromColor(c);
        const Color back = hsb.ToColor();
        log.Info("RGB(" + platform::FormatGeneral(c.r) + ", " + platform::FormatGeneral(c.g) + ", " +
                 platform::FormatGeneral(c.b) + ") -> " + hsb.ToString() + " -> RGB(" +
                 platform::FormatGeneral(back.r) + ", " + platform::FormatGeneral(back.g) + ", " +
                 platform::FormatGeneral(back.b) + ")");
    }
    log.Info("Lerp red to blue at 0.5: " + Lerp(FromColor({1, 0, 0}), FromColor({0, 0, 1}), 0.5f).ToString());
}

} // namespace game
