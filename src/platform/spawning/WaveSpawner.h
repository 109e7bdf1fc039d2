#pragma once
/// Plays a table of waves: each spawns `count` objects from a pool or a prefab, one every `interval`
/// seconds of game time after a `startDelay`, at its spawn points or path points in turn. When a wave has
/// spawned all its objects the spawner sends `spawnedEvent` to the state machines of its object; when every
/// one of them is gone (destroyed, or despawned to its pool) it sends `clearedEvent` and, with `autoAdvance`,
/// starts the next wave.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Prefab.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/spawning/ObjectPool.h"

namespace platform {

/// One wave of the table (file form: {"pool": ..., "count": ..., ...}, see docs/prefabs-and-spawning.md).
struct SpawnWave {
    PrefabSource prefab;                   ///< made anew for every spawn (when no pool is given)
    Ref<ObjectPool> pool;                  ///< the pool the wave's objects come from
    int32_t count = 1;                     ///< objects the wave spawns
    float interval = 0.5f;                 ///< seconds of game time between two spawns
    float startDelay = 0.0f;               ///< seconds from the wave's start to its first spawn
    std::vector<Ref<SceneObject>> spawnPoints;  ///< the i-th spawn takes the pose of point i (in turn)
    std::vector<Vector3> path;             ///< without spawn points: the i-th spawn's world position (in turn)
};

class WaveSpawner : public Behaviour {
public:
    std::vector<SpawnWave> waves;
    bool playOnStart = true;               ///< starts the first wave at Start
    bool autoAdvance = true;               ///< starts the next wave once one is cleared
    std::string spawnedEvent = "WAVE SPAWNED";  ///< sent when a wave has spawned all its objects
    std::string clearedEvent = "WAVE CLEARED";  ///< sent when every object of a wave is gone

    /// Starts wave `index` now (the one running stops; its objects stay). Out of range: warned, nothing starts.
    void StartWave(int32_t index);
    /// Stops spawning; objects already out stay, and no further event is sent.
    void StopWaves();
    /// The wave running (spawning or waiting to be cleared), or -1.
    int32_t GetCurrentWave() const { return current_; }
    int32_t GetSpawnedInWave() const { return spawnedInWave_; }
    /// Objects of the running wave still out.
    int32_t GetAliveInWave() const;

    void Start() override;
    void Update() override;

private:
    struct Spawned {
        Ref<SceneObject> object;
        Ref<PooledObject> mark;
        int32_t spawnCount = 0;
    };
    bool IsGone(const Spawned& s) const;
    void SpawnNext();
    void Send(const std::string& event);

    int32_t current_ = -1;
    int32_t spawnedInWave_ = 0;
    float clock_ = 0.0f;
    bool sentSpawned_ = false;
    std::vector<Spawned> out_;
};

} // namespace platform
