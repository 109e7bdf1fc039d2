#pragma once
/// Registers the combat components (Health) for scene files.

namespace platform {

class Registry;

void RegisterCombatTypes(Registry& registry);

} // namespace platform
