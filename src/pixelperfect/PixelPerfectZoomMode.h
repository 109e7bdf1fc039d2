#pragma once
/// Which of a pixel-perfect camera's zoom and target height is the setting and which follows the screen.

#include <cstdint>

namespace game {

enum class PixelPerfectZoomMode : int32_t {
    ConstantZoom = 0,  ///< the zoom is the setting; the target height follows the screen
    TargetHeight = 1,  ///< the target height is the setting; the zoom follows the screen
};

} // namespace game
