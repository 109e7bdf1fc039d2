#pragma once
/// Registers the spawning package's components (ObjectPool, PooledObject, WaveSpawner) for scene files.

#include <string>

#include "platform/data/LoadContext.h"

namespace platform {

class Registry;

void RegisterSpawningTypes(Registry& registry);

/// What spawns (`subject`: "a wave", "Spawn") spawns from a "pool" or a "prefab": one of them, not null.
void CheckOneSource(const json& j, const std::string& subject, LoadContext& ctx, const std::string& p);

} // namespace platform
