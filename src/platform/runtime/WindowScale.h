#pragma once
/// Where a window draws the game's frame: enlarged by a whole factor so that every art pixel covers the
/// same number of screen pixels, centred, with black bars around it (letterboxed); and the way back, from a
/// point of the window to a pixel of the frame, over the same view.

#include <cstdint>

#include "platform/math/Vector2.h"

namespace platform {

struct WindowView {
    int32_t scale = 0;  ///< whole factor; 0 when even 1 does not fit and the frame is shrunk to fit instead
    int32_t x = 0;      ///< left edge in output pixels
    int32_t y = 0;      ///< top edge in output pixels
    int32_t width = 0;
    int32_t height = 0;
};

/// The view of a `frameWidth` x `frameHeight` frame in an `outputWidth` x `outputHeight` output:
/// `requestedScale` when it is at least 1 and fits, otherwise the largest whole factor that fits; when the
/// output is smaller than the frame, the largest rectangle of the frame's aspect (scale 0). Sizes of 0 or
/// less give an empty view.
WindowView FitWindowView(int32_t frameWidth, int32_t frameHeight, int32_t outputWidth, int32_t outputHeight,
                         int32_t requestedScale = 0);

/// The frame point under output point (`outputX`, `outputY`) (output pixels, y down) when the
/// `frameWidth` x `frameHeight` frame is shown in `view`: frame pixels with y up, as the pointer reads.
/// A point over the bars is clamped to the nearest edge of the frame (0 to width, 0 to height); an empty
/// view gives (0, 0).
Vector2 FramePointAt(const WindowView& view, int32_t frameWidth, int32_t frameHeight, float outputX, float outputY);

} // namespace platform
