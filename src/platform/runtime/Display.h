#pragma once
/// The screen the game renders to: its size in pixels.

#include <cstdint>

namespace platform {

class Display {
public:
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    /// Sizes below 0 are taken as 0.
    void SetSize(int32_t width, int32_t height) {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
    }

private:
    int32_t width_ = 320;
    int32_t height_ = 180;
};

} // namespace platform
