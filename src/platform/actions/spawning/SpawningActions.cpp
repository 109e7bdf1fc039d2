/*
 * Registers the spawning actions and adds load-time checks to those that name a pool or a spawner.
 * Each check is attached as the type's customLoad, which sees both the JSON and the action being
 * filled. Whether a named object carries the right component can only be told once names are
 * resolved, so that part is deferred.
 */
#include "platform/actions/spawning/SpawningActions.h"

#include "platform/actions/spawning/Spawn.h"
#include "platform/fsm/RegisterAction.h"
#include "platform/scene/SceneObject.h"
#include "platform/spawning/ObjectPool.h"
#include "platform/spawning/SpawningTypes.h"
#include "platform/spawning/WaveSpawner.h"

namespace platform {

namespace {

// An object the file names for `key` must carry a C: a pool its ObjectPool, a spawner its WaveSpawner.
// Checked after the name resolved (an unknown one is reported there and reads nullptr); a holder bound to
// a variable is only known at run time.
template <class C>
void CheckNamedHolder(const json& j, const char* key, const SceneObjectParameter& holder, LoadContext& ctx,
                      const std::string& p) {
    // Only a string names an object outright. An absent key or any other form, such as a binding
    // to a variable, is left to the checks made when the action runs.
    if (j.contains(key) && j[key].is_string()) {
        // The path and the name are copied, since the JSON may be gone when this runs. The holder
        // and the context are held by reference, so the action must stay at its address until the
        // deferred checks are done. For "pool": "Enemies", an object Enemies without an ObjectPool
        // gives an error at the path of pool that quotes Enemies.
        ctx.Defer([&holder, &ctx, at = LoadContext::Child(p, key), name = j[key].get<std::string>()] {
            SceneObject* o = holder.GetValue();
            if (o && !o->GetComponent<C>()) {
                ctx.Error(at, NoComponentText(name));
            }
        });
    }
}

// The action arrives untyped, so A must be the very type this function is attached to; a mismatch
// would compile and read the wrong memory. A spawner left to the owner has no string in the JSON
// and is first checked in OnEnter.
template <class A>
void CheckSpawnerNamed(const json& j, void* action, LoadContext& ctx, const std::string& p) {
    CheckNamedHolder<WaveSpawner>(j, "spawner", static_cast<A*>(action)->spawner.object, ctx, p);
}

} // namespace

void RegisterSpawningActions(Registry& registry) {
    RegisterAction<Spawn>(registry, "Spawn")
        .Category("Objects")
        .Description("Spawns an object from a pool, or a new instance of a prefab, and stores it.")
        .Field("pool", &Spawn::pool, "The object carrying the ObjectPool to spawn from; a pool or a prefab, not both.")
        .Field("prefab", &Spawn::prefab, "Instead of a pool: the prefab file to make a new instance of.")
        .Field("position", &Spawn::position, "World position; none: the owner's position.")
        .Unit("world units")
        .Field("rotation", &Spawn::rotation, "World rotation as Euler angles; none: the owner's rotation.")
        .Unit("degrees")
        .Field("parent", &Spawn::parent, "The parent of the spawned object; none: a root object.")
        .Field("storeObject", &Spawn::storeObject, "Scene-object variable that receives the spawned object.")
        .Field("failedEvent", &Spawn::failedEvent, "Sent when nothing could be spawned.")
        .Info()
        .customLoad = [](const json& j, void* action, LoadContext& ctx, const std::string& p) {
        // Checked at load as a wave's source is, so that `check` finds the problems and --watch the files.
        Spawn& spawn = *static_cast<Spawn*>(action);
        // Needs the prefab already read from the file, as it checks the filled field and not the
        // JSON; the source count below works on the JSON itself.
        spawn.prefab.Validate(ctx);
        CheckOneSource(j, "Spawn", ctx, p);
        // Passes the action's own field, not a copy, because its object is filled in only when
        // names resolve.
        CheckNamedHolder<ObjectPool>(j, "pool", spawn.pool, ctx, p);
    };
    RegisterAction<Despawn>(registry, "Despawn")
        .Category("Objects")
        .Description("Sends a spawned object back to the pool that made it.")
        .Field("sceneNode", &Despawn::sceneNode, "The object to send back.");
    // The builder is kept in a variable because setting customLoad is an assignment, which would
    // end a chain of calls.
    auto startWave = RegisterAction<StartWave>(registry, "StartWave");
    startWave.Info().customLoad = CheckSpawnerNamed<StartWave>;
    startWave
        .Category("Objects")
        .Description("Starts a wave of a WaveSpawner; the wave running stops spawning.")
        .Field("spawner", &StartWave::spawner, "The object carrying the WaveSpawner.")
        .Field("waveIndex", &StartWave::waveIndex, "The wave, from 0; none: the first.");
    auto stopWaves = RegisterAction<StopWaves>(registry, "StopWaves");
    // The template argument has to match the action registered just above.
    stopWaves.Info().customLoad = CheckSpawnerNamed<StopWaves>;
    stopWaves
        .Category("Objects")
        .Description("Stops a WaveSpawner's waves; objects already spawned stay.")
        .Field("spawner", &StopWaves::spawner, "The object carrying the WaveSpawner.");
}

} // namespace platform
