#include "platform/render/PixelFont.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace platform {
namespace {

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
constexpr Glyph kUnknown{'\0', {"###", "###", "###", "###", "###"}};

const Glyph& Find(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs) {
        if (g.c == upper) {
            return g;
        }
    }
    return kUnknown;
}

std::vector<std::string> Lines(const std::string& text) {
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
    const std::vector<std::string> lines = Lines(text);
    size_t longest = 0;
    for (const std::string& l : lines) {
        longest = std::max(longest, l.size());
    }
    width = longest == 0 ? 0 : (static_cast<int32_t>(longest) * kAdvance - 1) * scale;
    height = (static_cast<int32_t>(lines.size()) * kLineHeight - 1) * scale;
}

void PixelFont::Draw(Image& target, int32_t x, int32_t y, const std::string& text, Rgba8 color, int32_t scale) {
    scale = std::max(scale, 1);
    const std::vector<std::string> lines = Lines(text);
    for (size_t line = 0; line < lines.size(); ++line) {
        const int32_t top = y + static_cast<int32_t>(line) * kLineHeight * scale;
        for (size_t i = 0; i < lines[line].size(); ++i) {
            const Glyph& g = Find(lines[line][i]);
            const int32_t left = x + static_cast<int32_t>(i) * kAdvance * scale;
            for (int32_t gy = 0; gy < 5 * scale; ++gy) {
                const int32_t py = top + gy;
                if (py < 0 || py >= target.GetHeight()) {
                    continue;
                }
                for (int32_t gx = 0; gx < 3 * scale; ++gx) {
                    const int32_t px = left + gx;
                    if (px >= 0 && px < target.GetWidth() && g.rows[gy / scale][gx / scale] == '#') {
                        target.At(px, py) = color;
                    }
                }
            }
        }
    }
}

} // namespace platform
