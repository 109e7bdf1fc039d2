#pragma once
/// A rectangle of a texture drawn as a quad: its rectangle in texture pixels, its pivot in sprite pixels
/// from the rectangle's bottom-left corner, and how many of its pixels span one world unit.

#include <memory>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

namespace platform {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;             ///< in texture pixels, y up from the texture's bottom row
    Vector2 pivot;         ///< in sprite pixels from the rectangle's bottom-left corner
    float pixelsPerUnit = 32.0f;
};

} // namespace platform
