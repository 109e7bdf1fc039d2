/*
 * Sizes, fills and enlarges a pixel buffer, counting negative dimensions as zero.
 */
#include "platform/render/Image.h"

#include <algorithm>

namespace platform {

void Image::Resize(int32_t width, int32_t height, Rgba8 fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

// Unlike Resize, leaves existing pixels in buffer order, so after a change of width they no longer
// line up with their old coordinates.
void Image::SetSize(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

void Image::Fill(Rgba8 color) { std::fill(pixels_.begin(), pixels_.end(), color); }

Image Image::Enlarged(int32_t factor) const {
    if (factor <= 1) {
        return *this;
    }
    // Each source pixel becomes a square block: at factor 3, output columns 3 to 5 read source
    // column 1.
    Image out(width_ * factor, height_ * factor);
    for (int32_t y = 0; y < out.height_; ++y) {
        const Rgba8* src = &At(0, y / factor);
        Rgba8* dst = &out.At(0, y);
        for (int32_t x = 0; x < out.width_; ++x) {
            dst[x] = src[x / factor];
        }
    }
    return out;
}

} // namespace platform
