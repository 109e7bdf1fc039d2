#pragma once
/// Registers the engine's own component types (cameras, sprite renderers, ...) for scene files.

namespace platform {

class Registry;

void RegisterPlatformTypes(Registry& registry);

} // namespace platform
