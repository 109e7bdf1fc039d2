#pragma once
/// A line or block of user-interface text on its scene object. Every camera draws it over the sprites, centred
/// on the object's position, in the built-in pixel font (PixelFont) at a whole-pixel scale of fontSize / 6
/// (at least 1) of the camera's image; a pixelated camera enlarges it with the art.

#include <cstdint>
#include <string>

#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class UIText : public Behaviour {
public:
    std::string text;
    Color color = Color::White();
    int32_t fontSize = 14;  ///< line height in pixels of the camera's image (rounded down to a multiple of 6)
};

} // namespace platform
