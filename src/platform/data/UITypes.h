#pragma once
/// Registers the engine's user-interface component types (UIText).

namespace platform {

class Registry;

void RegisterUITypes(Registry& registry);

} // namespace platform
