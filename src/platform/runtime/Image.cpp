#include "platform/runtime/Image.h"

#include <algorithm>
#include <cstring>

namespace platform {

void Image::Resize(int32_t width, int32_t height, Rgba8 fill) {
    SetSize(width, height);
    Fill(fill);
}

void Image::SetSize(int32_t width, int32_t height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

void Image::Fill(Rgba8 color) {
    // A few pixels by hand, then doubling block copies: several times faster than a pixel loop on a 4K frame.
    const size_t n = pixels_.size();
    const size_t seed = std::min<size_t>(n, 256);
    Rgba8* p = pixels_.data();
    std::fill(p, p + seed, color);
    for (size_t done = seed; done < n;) {
        const size_t chunk = std::min({done, n - done, size_t{8192}}); // the source stays in the cache
        std::memcpy(p + done, p, chunk * sizeof(Rgba8));
        done += chunk;
    }
}

Image Image::Enlarged(int32_t factor) const {
    if (factor <= 1) {
        return *this;
    }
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
