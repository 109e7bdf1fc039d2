/*
 * Describes the spawning components to the registry and holds their special loading code. A wave
 * is read and written by its own FieldTraits, since its keys depend on one another. A pool's
 * fields are plain, but a custom step after them checks the counts and makes the first instances.
 * Problems go to the load context with the path of the value at fault, and loading carries on
 * where it can, so that one run shows several of them.
 */
#include "platform/spawning/SpawningTypes.h"

#include "platform/data/Registry.h"
#include "platform/spawning/ObjectPool.h"
#include "platform/spawning/WaveSpawner.h"

namespace platform {

// Reports an error unless exactly one of the two sources is given. A null counts as not given:
// {"pool": null, "prefab": "a"} passes, while an object with neither key fails. It looks at the
// JSON rather than the loaded fields, so a source that was given but failed to load is not also
// reported as missing.
void CheckOneSource(const json& j, const std::string& subject, LoadContext& ctx, const std::string& p) {
    const bool pool = j.contains("pool") && !j["pool"].is_null();
    const bool prefab = j.contains("prefab") && !j["prefab"].is_null();
    // Equal means both or neither; `pool` alone then tells which of the two it is.
    if (pool == prefab) {
        ctx.Error(p, subject + (pool ? " takes a \"pool\" or a \"prefab\", not both"
                                     : " needs a \"pool\" or a \"prefab\" to spawn from"));
    }
}

// Scene-file form of one wave. The key names appear in Schema, in Load, in Load's list for unknown
// keys and in Dump, and the four have to stay in step when a key is added.
template <>
struct FieldTraits<SpawnWave> {
    static std::string TypeName() { return "wave {pool or prefab, count, interval, startDelay, spawnPoints or path}"; }
    static json Schema() {
        return {{"type", "object"},
                {"properties",
                 {{"pool", FieldTraits<Ref<ObjectPool>>::Schema()},
                  {"prefab", FieldTraits<PrefabSource>::Schema()},
                  {"count", FieldTraits<int32_t>::Schema()},
                  {"interval", FieldTraits<float>::Schema()},
                  {"startDelay", FieldTraits<float>::Schema()},
                  {"spawnPoints", FieldTraits<std::vector<Ref<SceneObject>>>::Schema()},
                  {"path", FieldTraits<std::vector<Vector3>>::Schema()}}},
                {"additionalProperties", false}};
    }
    // Reads the keys the object has and leaves the other fields of `out` at the values they came
    // with. Range errors do not stop the loop, so a wave with a negative count and an unknown key
    // gets both reports. The rules that span several keys come after the loop.
    static void Load(const json& j, SpawnWave& out, LoadContext& ctx, const std::string& p) {
        if (!j.is_object()) {
            ctx.Error(p, "expected a wave object, got " + DescribeJsonType(j));
            return;
        }
        for (const auto& [key, value] : j.items()) {
            const std::string kp = LoadContext::Child(p, key);
            if (key == "pool") {
                FieldTraits<Ref<ObjectPool>>::Load(value, out.pool, ctx, kp);
            } else if (key == "prefab") {
                FieldTraits<PrefabSource>::Load(value, out.prefab, ctx, kp);
                // Checks the prefab at load rather than leaving its problems to the first spawn.
                out.prefab.Validate(ctx);
            } else if (key == "count") {
                FieldTraits<int32_t>::Load(value, out.count, ctx, kp);
                if (out.count < 0) {
                    ctx.Error(kp, "must not be negative");
                }
            } else if (key == "interval") {
                FieldTraits<float>::Load(value, out.interval, ctx, kp);
                // Written as a negated comparison so that NaN, which compares false with
                // everything, is refused too; `interval < 0` would let it through.
                if (!(out.interval >= 0.0f)) {
                    ctx.Error(kp, "must not be negative");
                }
            } else if (key == "startDelay") {
                FieldTraits<float>::Load(value, out.startDelay, ctx, kp);
                if (!(out.startDelay >= 0.0f)) {
                    ctx.Error(kp, "must not be negative");
                }
            } else if (key == "spawnPoints") {
                FieldTraits<std::vector<Ref<SceneObject>>>::Load(value, out.spawnPoints, ctx, kp);
            } else if (key == "path") {
                FieldTraits<std::vector<Vector3>>::Load(value, out.path, ctx, kp);
            } else {
                ctx.Error(kp, UnknownKeyText("a wave", key,
                                             {"pool", "prefab", "count", "interval", "startDelay", "spawnPoints",
                                              "path"}));
            }
        }
        CheckOneSource(j, "a wave", ctx, p);
        // Presence of the keys decides here, so an empty list still counts as given.
        if (j.contains("spawnPoints") && j.contains("path")) {
            ctx.Error(p, "a wave takes \"spawnPoints\" or a \"path\", not both");
        }
    }
    // Writes a form that Load accepts: one source, and the two place lists only when they hold
    // something.
    static json Dump(const SpawnWave& w) {
        json j;
        // Only one source may be written, as Load refuses both; a set pool takes precedence.
        if (w.pool) {
            j["pool"] = FieldTraits<Ref<ObjectPool>>::Dump(w.pool);
        } else {
            j["prefab"] = FieldTraits<PrefabSource>::Dump(w.prefab);
        }
        j["count"] = w.count;
        j["interval"] = JsonFloat(w.interval);
        j["startDelay"] = JsonFloat(w.startDelay);
        if (!w.spawnPoints.empty()) {
            j["spawnPoints"] = FieldTraits<std::vector<Ref<SceneObject>>>::Dump(w.spawnPoints);
        }
        if (!w.path.empty()) {
            j["path"] = FieldTraits<std::vector<Vector3>>::Dump(w.path);
        }
        return j;
    }
};

// A friend of ObjectPool, which lets the warm-up use the pool's private ReserveIdle and Adopt.
struct ObjectPoolLoading {
    // After the fields: the warm-up instances, read now so that `check` sees the prefab's problems.
    static void WarmUp(const json& j, void* typed, LoadContext& ctx, const std::string& p) {
        // `typed` must point to an ObjectPool; the registration below attaches this function to
        // that type alone.
        auto& pool = *static_cast<ObjectPool*>(typed);
        // Every problem at once: the counts each, how they compare, and the prefab's own.
        const auto atLeast = [&](const char* key, int32_t value, int32_t least) {
            if (value < least) {
                ctx.Error(LoadContext::Child(p, key), "must be at least " + std::to_string(least));
                return false;
            }
            return true;
        };
        // Each result goes into its own variable first: chaining the calls with && would stop at
        // the first failure and hide the other errors.
        const bool initialOk = atLeast("initialCount", pool.initialCount, 0);
        const bool growOk = atLeast("growBy", pool.growBy, 0);
        const bool maxOk = atLeast("maxCount", pool.maxCount, 1);
        bool ok = initialOk && growOk && maxOk;
        // Compared only when both counts are valid by themselves, so that a maxCount of 0 gets one
        // report instead of two.
        if (initialOk && maxOk && pool.initialCount > pool.maxCount) {
            // Puts the error on a key the author wrote. With only "maxCount": 5 in the file,
            // initialCount keeps its default of 10, so the complaint lands on maxCount.
            ctx.Error(LoadContext::Child(p, j.contains("initialCount") ? "initialCount" : "maxCount"),
                      "initialCount (" + std::to_string(pool.initialCount) + ") is more than maxCount (" +
                          std::to_string(pool.maxCount) + ")");
            ok = false;
        }
        if (!pool.prefab) {
            return;
        }
        // Nothing will be instantiated here, because the counts are bad or none are wanted, so the
        // prefab is validated on its own to still bring out its problems.
        if (!ok || pool.initialCount == 0) {
            pool.prefab.Validate(ctx);
            return;
        }
        // Takes room for the largest pool at once: a maxCount of 100 reserves 101 entries, the
        // extra one being the empty entry at the bottom. Adopt then appends without moving the
        // list. It has to be ReserveIdle and not a plain reserve, since `idleTop_` and the marks
        // point into the list.
        pool.ReserveIdle(ObjectPool::kFirstIdle + static_cast<size_t>(pool.maxCount));
        for (int32_t i = 0; i < pool.initialCount; ++i) {
            // The count before the call shows whether this instance added errors, which can happen
            // even when an object is returned.
            const size_t errors = ctx.ErrorCount();
            SceneObject* o = pool.prefab.InstantiateNow(nullptr, ctx);
            if (o) {
                // Adopted even if it came with errors, so that the object belongs to the pool and
                // goes with it.
                pool.Adopt(*o);
            }
            if (!o || ctx.ErrorCount() != errors) {
                return;  // one report of the prefab's problems is enough
            }
        }
    }
};

// Makes the three components known by name, with the fields scene files may set and the values
// that can be inspected. WarmUp hangs on the pool's customLoad because it needs the prefab and the
// counts already loaded.
void RegisterSpawningTypes(Registry& registry) {
    RegisterComponent<ObjectPool>(registry, "ObjectPool")
        .Category("Spawning")
        .Description("Instances of a prefab made ahead (inactive) and reused: Spawn places and activates one, "
                     "Despawn sends it back.")
        .Required("prefab", &ObjectPool::prefab, "The prefab file the instances are made from.")
        .Field("initialCount", &ObjectPool::initialCount, "Instances made at load.")
        .Field("growBy", &ObjectPool::growBy,
               "Instances made at once when the pool runs dry; 0 refuses the spawn (with one warning).")
        .Field("maxCount", &ObjectPool::maxCount, "Most instances the pool ever makes; beyond it spawns are refused.")
        .Property<int32_t>("count", [](const ObjectPool& p) { return p.GetCount(); }, nullptr,
                           "Instances alive, idle or out.")
        .Property<int32_t>("spawned", [](const ObjectPool& p) { return p.GetSpawnedCount(); }, nullptr,
                           "Instances out now.")
        .Info()
        .customLoad = &ObjectPoolLoading::WarmUp;
    // Registered without any fields: the pool adds and fills in this component itself in Adopt.
    RegisterComponent<PooledObject>(registry, "PooledObject")
        .Category("Spawning")
        .Description("The mark an ObjectPool leaves on each instance it made (not for scene files).")
        .Property<bool>("spawned", [](const PooledObject& m) { return m.IsSpawned(); }, nullptr,
                        "Out of the pool now.")
        .Property<int32_t>("spawnCount", [](const PooledObject& m) { return m.GetSpawnCount(); }, nullptr,
                           "Times this instance was spawned.");
    RegisterComponent<WaveSpawner>(registry, "WaveSpawner")
        .Category("Spawning")
        .Description("Spawns a table of waves from pools or prefabs and tells the object's state machines when a "
                     "wave has spawned and when it is cleared.")
        .Required("waves", &WaveSpawner::waves,
                  "The waves, in order: {pool or prefab, count, interval (seconds), startDelay (seconds), "
                  "spawnPoints or path}.")
        .Field("playOnStart", &WaveSpawner::playOnStart, "Start the first wave at Start.")
        .Field("autoAdvance", &WaveSpawner::autoAdvance, "Start the next wave once one is cleared.")
        .Field("spawnedEvent", &WaveSpawner::spawnedEvent, "Sent when a wave has spawned all its objects.")
        .Field("clearedEvent", &WaveSpawner::clearedEvent,
               "Sent when every object of a wave is gone (destroyed or despawned).")
        .Property<int32_t>("currentWave", [](const WaveSpawner& w) { return w.GetCurrentWave(); }, nullptr,
                           "The wave running, or -1.")
        .Property<int32_t>("alive", [](const WaveSpawner& w) { return w.GetAliveInWave(); }, nullptr,
                           "Objects of the running wave still out.");
}

} // namespace platform
