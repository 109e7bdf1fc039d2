#pragma once
/// The grid a pixel-perfect camera or object snaps to.

#include <cstdint>

namespace game {

enum class PixelPerfectFitType : int32_t {
    Retro = 0,   ///< whole art pixels
    Smooth = 1,  ///< whole screen pixels: a 1 / cameraZoom fraction of an art pixel
};

} // namespace game
