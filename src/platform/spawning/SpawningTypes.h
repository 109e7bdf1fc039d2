#pragma once
/// Registers the spawning package's components (ObjectPool, PooledObject, WaveSpawner) for scene files.

namespace platform {

class Registry;

void RegisterSpawningTypes(Registry& registry);

} // namespace platform
