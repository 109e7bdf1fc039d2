#pragma once
/// Registers the pixel-perfect types for scene files.

namespace platform {
class Registry;
}

namespace game {

void RegisterPixelPerfect(platform::Registry& registry);

} // namespace game
