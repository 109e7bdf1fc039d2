#pragma once
/// Coordinates a tween step works in: the world's, or the moving object's parent's (self).

#include <cstdint>

namespace game {

enum class TweenSpace : int32_t { World = 0, Self = 1 };

} // namespace game
