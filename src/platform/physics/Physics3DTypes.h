#pragma once
/// Registers the 3D rigid body for scene files.

namespace platform {

class Registry;

void RegisterPhysics3DTypes(Registry& registry);

} // namespace platform
