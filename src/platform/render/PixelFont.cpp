/*
 * Measures and draws text with a built-in bitmap font, 3 columns by 5 rows per glyph, enlarged by
 * a whole factor. Both operations split the text with the same helper, clamp the scale alike and
 * step by the same advance and line height, so a measured size matches what is drawn. Drawing
 * clips against the image before it visits pixels, so text may start or end outside it.
 */
#include "platform/render/PixelFont.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <vector>

namespace platform {
namespace {

// Rows run from top to bottom and characters within a row from left to right.
struct Glyph {
    char c;
    const char* rows[5];
};

// '#' is a lit pixel.
constexpr Glyph kGlyphs[] = {
    {'A', {".#.", "#.#", "###", "#.#", "#.#"}}, {'B', {"##.", "#.#", "##.", "#.#", "##."}},
    {'C', {".##", "#..", "#..", "#..", ".##"}}, {'D', {"##.", "#.#", "#.#", "#.#", "##."}},
    {'E', {"###", "#..", "##.", "#..", "###"}}, {'F', {"###", "#..", "##.", "#..", "#.."}},
    {'G', {".##", "#..", "#.#", "#.#", ".##"}}, {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'I', {"###", ".#.", ".#.", ".#.", "###"}}, {'J', {"..#", "..#", "..#", "#.#", ".#."}},
    {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}}, {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'M', {"#.#", "###", "###", "#.#", "#.#"}}, {'N', {"##.", "#.#", "#.#", "#.#", "#.#"}},
    {'O', {".#.", "#.#", "#.#", "#.#", ".#."}}, {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'Q', {".#.", "#.#", "#.#", "##.", ".##"}}, {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}}, {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
    {'U', {"#.#", "#.#", "#.#", "#.#", "###"}}, {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#.#", "#.#", "###", "###", "#.#"}}, {'X', {"#.#", "#.#", ".#.", "#.#", "#.#"}},
    {'Y', {"#.#", "#.#", ".#.", ".#.", ".#."}}, {'Z', {"###", "..#", ".#.", "#..", "###"}},
    {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
    {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
    {' ', {"...", "...", "...", "...", "..."}}, {'.', {"...", "...", "...", "...", ".#."}},
    {',', {"...", "...", "...", ".#.", "#.."}}, {'-', {"...", "...", "###", "...", "..."}},
    {':', {"...", ".#.", "...", ".#.", "..."}}, {'!', {".#.", ".#.", ".#.", "...", ".#."}},
    {'?', {"##.", "..#", ".#.", "...", ".#."}}, {'\'', {".#.", ".#.", "...", "...", "..."}},
    {'/', {"..#", "..#", ".#.", "#..", "#.."}}, {'(', {"..#", ".#.", ".#.", ".#.", "..#"}},
    {')', {"#..", ".#.", ".#.", ".#.", "#.."}}, {'+', {"...", ".#.", "###", ".#.", "..."}},
};
// A solid block, so that a character without a glyph shows up instead of vanishing.
constexpr Glyph kUnknown{'\0', {"###", "###", "###", "###", "###"}};

const Glyph& Find(char c) {
    // Lower case shares the capitals' glyphs. The cast to unsigned char is needed because toupper
    // is undefined for negative values, which bytes above 127 are where char is signed.
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == upper) {
            return g;
        }
    }
    // Lookup goes byte by byte, so a two-byte UTF-8 letter shows as two blocks.
    return kUnknown;
}

std::vector<std::string> Lines(const std::string& text) {
    // Starts with one line, so empty text still counts as a line and "A\n" gives two. Carriage
    // returns are dropped, which makes "\r\n" act as a single break.
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') {
            lines.emplace_back();
        } else if (c != '\r') {
            lines.back() += c;
        }
    }
    return lines;
}

} // namespace

void PixelFont::Measure(const std::string& text, int32_t scale, int32_t& width, int32_t& height) {
    scale = std::clamp(scale, 1, kMaxScale);
    const std::vector<std::string> lines = Lines(text);
    size_t longest = 0;
    for (const std::string& l : lines) {
        longest = std::max(longest, l.size());
    }
    // In 64 bits, then held to the int range: a long text at a large scale is wider than any image.
    const auto fit = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    // Takes one column off the last advance: two characters at scale 2 give (2 * kAdvance - 1) *
    // 2. Without the test for zero, text with no characters would get a negative width; its height
    // still covers its lines.
    width = longest == 0 ? 0 : fit((static_cast<int64_t>(longest) * kAdvance - 1) * scale);
    height = fit((static_cast<int64_t>(lines.size()) * kLineHeight - 1) * scale);
}

void PixelFont::Draw(Image& target, int32_t x, int32_t y, const std::string& text, Rgba8 color, int32_t scale) {
    scale = std::clamp(scale, 1, kMaxScale);
    // Held in 64 bits so that the offsets of far lines and characters do not overflow when
    // multiplied.
    const int64_t s = scale;
    const int64_t imageW = target.GetWidth();
    const int64_t imageH = target.GetHeight();
    const std::vector<std::string> lines = Lines(text);
    for (size_t line = 0; line < lines.size(); ++line) {
        const int64_t top = y + static_cast<int64_t>(line) * kLineHeight * s;
        // Later lines lie lower still, so none of them can reach the image; the same holds for
        // characters past the right edge.
        if (top >= imageH) {
            break;
        }
        // Only the rows and columns inside the image are visited, whatever the scale.
        const int64_t firstRow = std::max<int64_t>(0, -top);
        // At scale 2 a glyph is 10 rows high. With top at -3 in an image 5 high, rows 3 to 7 are
        // visited and land on image rows 0 to 4. A line wholly above the image gives an empty
        // range.
        const int64_t endRow = std::min<int64_t>(5 * s, imageH - top);
        for (size_t i = 0; i < lines[line].size(); ++i) {
            const int64_t left = x + static_cast<int64_t>(i) * kAdvance * s;
            if (left >= imageW) {
                break;
            }
            const Glyph& g = Find(lines[line][i]);
            const int64_t firstColumn = std::max<int64_t>(0, -left);
            const int64_t endColumn = std::min<int64_t>(3 * s, imageW - left);
            for (int64_t gy = firstRow; gy < endRow; ++gy) {
                for (int64_t gx = firstColumn; gx < endColumn; ++gx) {
                    // Division maps an enlarged pixel back to its glyph cell: at scale 3, row 7
                    // reads glyph row 2.
                    if (g.rows[gy / s][gx / s] == '#') {
                        // Unlit cells leave the image as it was, and lit ones replace the pixel
                        // without blending. Clipping has kept both coordinates inside the image,
                        // so the casts lose nothing.
                        target.At(static_cast<int32_t>(left + gx), static_cast<int32_t>(top + gy)) = color;
                    }
                }
            }
        }
    }
}

} // namespace platform
