#pragma once
/// An 8-bit RGBA image, rows from the top, tightly packed.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    Image(int32_t width, int32_t height, Rgba8 fill = {}) { Resize(width, height, fill); }

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    bool IsEmpty() const { return width_ <= 0 || height_ <= 0; }
    void Resize(int32_t width, int32_t height, Rgba8 fill = {});
    /// Changes the size without filling: pixels are left as they were in memory (for a caller that writes
    /// every pixel next). Keeps the buffer when it is large enough.
    void SetSize(int32_t width, int32_t height);
    void Fill(Rgba8 color);

    Rgba8& At(int32_t x, int32_t y) { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]; }
    const Rgba8& At(int32_t x, int32_t y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    }
    Rgba8* Data() { return pixels_.data(); }
    const Rgba8* Data() const { return pixels_.data(); }
    const uint8_t* Bytes() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    size_t ByteSize() const { return pixels_.size() * 4; }

    bool operator==(const Image&) const = default;

    /// Each pixel becomes a `factor` x `factor` block.
    Image Enlarged(int32_t factor) const;

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Rgba8> pixels_;
};

static_assert(sizeof(Rgba8) == 4);

} // namespace platform
