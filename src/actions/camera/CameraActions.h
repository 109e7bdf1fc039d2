#pragma once
/// Registers the camera and space actions (tracking, projection animation, camera cut, screen-to-plane
/// projection, transform distance) under the names scene files use.

namespace platform {
class Registry;
}

namespace game {

void RegisterCameraActions(platform::Registry& registry);

} // namespace game
