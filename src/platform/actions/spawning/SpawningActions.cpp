#include "platform/actions/spawning/SpawningActions.h"

#include "platform/actions/spawning/Spawn.h"
#include "platform/fsm/RegisterAction.h"

namespace platform {

void RegisterSpawningActions(Registry& registry) {
    RegisterAction<Spawn>(registry, "Spawn")
        .Category("Objects")
        .Description("Spawns an object from a pool, or a new instance of a prefab, and stores it.")
        .Field("pool", &Spawn::pool, "The object carrying the ObjectPool to spawn from.")
        .Field("prefab", &Spawn::prefab, "Without a pool: the prefab file to make a new instance of.")
        .Field("position", &Spawn::position, "World position; none: the owner's position.")
        .Unit("world units")
        .Field("rotation", &Spawn::rotation, "World rotation as Euler angles; none: the owner's rotation.")
        .Unit("degrees")
        .Field("parent", &Spawn::parent, "The parent of the spawned object; none: a root object.")
        .Field("storeObject", &Spawn::storeObject, "Scene-object variable that receives the spawned object.")
        .Field("failedEvent", &Spawn::failedEvent, "Sent when nothing could be spawned.")
        .Info()
        .customLoad = [](const json&, void* action, LoadContext& ctx, const std::string&) {
        // Checked at load as a wave's prefab is, so that `check` finds its problems and --watch its files.
        static_cast<Spawn*>(action)->prefab.Validate(ctx);
    };
    RegisterAction<Despawn>(registry, "Despawn")
        .Category("Objects")
        .Description("Sends a spawned object back to the pool that made it.")
        .Field("sceneNode", &Despawn::sceneNode, "The object to send back.");
    RegisterAction<StartWave>(registry, "StartWave")
        .Category("Objects")
        .Description("Starts a wave of a WaveSpawner; the wave running stops spawning.")
        .Field("spawner", &StartWave::spawner, "The object carrying the WaveSpawner.")
        .Field("waveIndex", &StartWave::waveIndex, "The wave, from 0; none: the first.");
    RegisterAction<StopWaves>(registry, "StopWaves")
        .Category("Objects")
        .Description("Stops a WaveSpawner's waves; objects already spawned stay.")
        .Field("spawner", &StopWaves::spawner, "The object carrying the WaveSpawner.");
}

} // namespace platform
