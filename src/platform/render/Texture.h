#pragma once
/// Pixels a sprite or material samples from: an image plus sampling settings. Shared between the sprites
/// and materials that use it.

#include <string>

#include "platform/runtime/Image.h"

namespace platform {

enum class WrapMode { Clamp, Repeat };

struct Texture {
    Image image;
    WrapMode wrap = WrapMode::Clamp;
    std::string path;  ///< file it came from, for messages and dumps
};

} // namespace platform
