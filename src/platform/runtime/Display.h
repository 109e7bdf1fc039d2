#pragma once
/// The screen the game renders to: its size in pixels.

#include <cstdint>

namespace platform {

class Display {
public:
    /// Largest width and height in pixels (a frame of 16384 x 16384 RGBA pixels takes 1 GiB).
    static constexpr int32_t kMaxSize = 16384;

    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    /// Sizes are kept within 0 to kMaxSize. Ignored once the size is fixed.
    void SetSize(int32_t width, int32_t height) {
        if (!fixed_) {
            width_ = width < 0 ? 0 : (width > kMaxSize ? kMaxSize : width);
            height_ = height < 0 ? 0 : (height > kMaxSize ? kMaxSize : height);
        }
    }
    /// A size chosen from outside (the runner's --display): it holds from now on, whatever later scene loads
    /// ask for.
    void FixSize(int32_t width, int32_t height) {
        fixed_ = false;
        SetSize(width, height);
        fixed_ = true;
    }
    bool IsFixed() const { return fixed_; }

private:
    int32_t width_ = 320;
    int32_t height_ = 180;
    bool fixed_ = false;
};

} // namespace platform
