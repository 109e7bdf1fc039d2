#pragma once
/// Registers the spawning actions: Spawn, Despawn, StartWave, StopWaves.

namespace platform {

class Registry;

void RegisterSpawningActions(Registry& registry);

} // namespace platform
