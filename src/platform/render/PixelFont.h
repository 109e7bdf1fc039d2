#pragma once
/// The built-in 3 x 5 pixel font that UI texts are drawn with: upper-case letters (lower case draws as upper),
/// digits and common punctuation; any other character draws as a filled box. Each glyph advances 4 pixels
/// and each line 6, times the scale.

#include <cstdint>
#include <string>

#include "platform/runtime/Image.h"

namespace platform {

class PixelFont {
public:
    static constexpr int32_t kAdvance = 4;
    static constexpr int32_t kLineHeight = 6;
    /// Largest scale drawn; larger ones are taken as this (a glyph is then wider than the largest display).
    static constexpr int32_t kMaxScale = 16384;

    /// Width and height in pixels of `text` (lines split at '\n') at `scale`, held to the int range.
    static void Measure(const std::string& text, int32_t scale, int32_t& width, int32_t& height);
    /// Draws `text` with its top-left corner at (x, y) (image pixels, y down); pixels outside are clipped.
    static void Draw(Image& target, int32_t x, int32_t y, const std::string& text, Rgba8 color, int32_t scale);
};

} // namespace platform
