/*
 * Maps between the game's frame and the window's output pixels. FitWindowView computes the centred
 * rectangle the frame covers, and FramePointAt inverts that mapping for a single point, so both
 * need the same frame size. Neither keeps state.
 */
#include "platform/runtime/WindowScale.h"

#include <algorithm>

namespace platform {

WindowView FitWindowView(int32_t frameWidth, int32_t frameHeight, int32_t outputWidth, int32_t outputHeight,
                         int32_t requestedScale) {
    WindowView view;
    if (frameWidth <= 0 || frameHeight <= 0 || outputWidth <= 0 || outputHeight <= 0) {
        return view;
    }
    // Integer division drops the remainder: 320 x 180 in 1920 x 1080 allows 6, so a request of 3
    // is kept and one of 8 becomes 6.
    const int32_t largest = std::min(outputWidth / frameWidth, outputHeight / frameHeight);
    view.scale = requestedScale >= 1 && requestedScale <= largest ? requestedScale : largest;
    if (view.scale >= 1) {
        view.width = frameWidth * view.scale;
        view.height = frameHeight * view.scale;
    } else {
        // Smaller than the art itself: uneven pixels beat a cropped picture. Integer arithmetic, so the
        // side that limits is filled exactly.
        const int64_t byWidth = static_cast<int64_t>(frameHeight) * outputWidth / frameWidth;
        // 320 x 180 in 300 x 200 gives a height of 168, which fits, so the view is 300 x 168. The
        // minimum of 1 keeps a very flat frame from an empty view.
        if (byWidth <= outputHeight) {
            view.width = outputWidth;
            view.height = std::max<int32_t>(1, static_cast<int32_t>(byWidth));
        } else {
            view.height = outputHeight;
            view.width = std::max<int32_t>(1, static_cast<int32_t>(static_cast<int64_t>(frameWidth) * outputHeight / frameHeight));
        }
    }
    view.x = (outputWidth - view.width) / 2;
    view.y = (outputHeight - view.height) / 2;
    return view;
}

Vector2 FramePointAt(const WindowView& view, int32_t frameWidth, int32_t frameHeight, float outputX, float outputY) {
    if (view.width <= 0 || view.height <= 0 || frameWidth <= 0 || frameHeight <= 0) {
        return {0.0f, 0.0f};
    }
    const float w = static_cast<float>(frameWidth);
    const float h = static_cast<float>(frameHeight);
    const float x = (outputX - static_cast<float>(view.x)) * w / static_cast<float>(view.width);
    const float y = (outputY - static_cast<float>(view.y)) * h / static_cast<float>(view.height);
    // Clamping comes before the flip, so a point above the picture gives exactly `h` and one below
    // it 0.
    return {std::clamp(x, 0.0f, w), h - std::clamp(y, 0.0f, h)};
}

} // namespace platform
