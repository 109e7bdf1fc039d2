#pragma once
/// Registers the 2D physics components and the "physics2d" scene setting for scene files.

namespace platform {

class Registry;

void RegisterPhysics2DTypes(Registry& registry);

} // namespace platform
