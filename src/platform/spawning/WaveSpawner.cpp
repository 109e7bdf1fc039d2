/*
 * Plays one wave at a time against a clock that Update advances by the frame's time. StartWave
 * resets the per-wave state, Update spawns whatever has come due, and SpawnNext records each
 * object in out_. When the wave's count is used up the spawned event goes out; when no recorded
 * object is left the cleared event follows, and the next wave may start. current_ steers all of
 * this: -1 means idle, any other value indexes waves.
 */
#include "platform/spawning/WaveSpawner.h"

#include <cmath>

#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

void WaveSpawner::Start() {
    if (playOnStart && !waves.empty() && current_ < 0) {
        // The test of current_ leaves a wave alone that was started before Start ran.
        StartWave(0);
    }
}

void WaveSpawner::StartWave(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(waves.size())) {
        GetEngine().GetLog().Warning("WaveSpawner on \"" + GetSceneObject().GetName() + "\": waves: there is no wave " +
                                     std::to_string(index) + " (" + std::to_string(waves.size()) + " waves)");
        return;
    }
    current_ = index;
    spawnedInWave_ = 0;
    clock_ = 0.0f;
    sentSpawned_ = false;
    out_.clear();
    out_.reserve(static_cast<size_t>(std::max(0, waves[static_cast<size_t>(index)].count)));
}

void WaveSpawner::StopWaves() {
    current_ = -1;
    out_.clear();
}

bool WaveSpawner::IsGone(const Spawned& s) const {
    SceneObject* o = s.object.Get();
    if (!o) {
        return true;
    }
    const PooledObject* mark = s.mark.Get();
    // A pooled object outlives its despawn and may be handed out again, so being alive is not
    // enough. If it was recorded with spawn count 3 and now shows 4, this wave's use of it is
    // over.
    return mark && (!mark->IsSpawned() || mark->GetSpawnCount() != s.spawnCount);
}

int32_t WaveSpawner::GetAliveInWave() const {
    int32_t n = 0;
    for (const Spawned& s : out_) {
        n += IsGone(s) ? 0 : 1;
    }
    return n;
}

void WaveSpawner::SpawnNext() {
    SpawnWave& wave = waves[static_cast<size_t>(current_)];
    const size_t i = static_cast<size_t>(spawnedInWave_);
    // Counted before the attempt, so a failed spawn uses up its turn; otherwise the loop in Update
    // would retry the same spawn without end.
    ++spawnedInWave_;
    Vector3 position = GetTransform().GetPosition();
    Quaternion rotation = Quaternion::Identity();
    if (!wave.spawnPoints.empty()) {
        // With 3 points, spawns 0 to 4 use points 0, 1, 2, 0, 1. A point that is gone leaves the
        // spawner's own position and no rotation.
        if (SceneObject* point = wave.spawnPoints[i % wave.spawnPoints.size()].Get()) {
            position = point->GetTransform().GetPosition();
            rotation = point->GetTransform().GetRotation();
        }
    } else if (!wave.path.empty()) {
        position = wave.path[i % wave.path.size()];
    }
    SceneObject* o = nullptr;
    if (wave.pool || !wave.prefab) {
        ObjectPool* pool = wave.pool.Get();
        if (!pool) {
            GetEngine().GetLog().Warning("WaveSpawner on \"" + GetSceneObject().GetName() + "\": waves/" +
                                         std::to_string(current_) + "/pool: the pool is gone; nothing is spawned");
            return;
        }
        o = pool->Spawn(position, rotation);
    } else {
        std::string error;
        o = wave.prefab.Instantiate(GetScene(), nullptr, error);
        if (!o) {
            GetEngine().GetLog().Warning("WaveSpawner on \"" + GetSceneObject().GetName() + "\": waves/" +
                                         std::to_string(current_) + "/prefab: " + error);
            return;
        }
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetRotation(rotation);
        o->SetActive(true);
    }
    if (o) {
        auto* mark = o->GetComponent<PooledObject>();
        out_.push_back({o, mark, mark ? mark->GetSpawnCount() : 0});
    }
}

void WaveSpawner::Send(const std::string& event) {
    if (event.empty()) {
        return;
    }
    for (StateMachine* machine : GetSceneObject().GetComponents<StateMachine>()) {
        machine->SendEvent(event);
    }
}

void WaveSpawner::Update() {
    if (current_ < 0) {
        return;
    }
    const SpawnWave& wave = waves[static_cast<size_t>(current_)];
    const int32_t count = std::max(0, wave.count);
    clock_ += GetEngine().GetTime().GetDeltaTime();
    const float interval = std::isfinite(wave.interval) && wave.interval > 0.0f ? wave.interval : 0.0f;
    // With startDelay 1 and interval 0.5, spawns fall due at 1.0, 1.5 and 2.0, so a frame that
    // brings the clock to 1.6 makes two. SpawnNext indexes waves with current_, hence the check on
    // every pass.
    while (spawnedInWave_ < count && current_ >= 0 &&
           clock_ >= wave.startDelay + interval * static_cast<float>(spawnedInWave_)) {
        SpawnNext();
    }
    if (current_ < 0 || spawnedInWave_ < count) {
        return;
    }
    if (!sentSpawned_) {
        // Set before sending, so that a state machine reacting with StartWave keeps the flag that
        // call has just reset.
        sentSpawned_ = true;
        Send(spawnedEvent);
    }
    if (current_ >= 0 && GetAliveInWave() == 0) {
        const int32_t finished = current_;
        // Idle before the event goes out: if a handler starts a wave itself, current_ is no longer
        // negative and the automatic advance stands back.
        current_ = -1;
        out_.clear();
        Send(clearedEvent);
        if (autoAdvance && current_ < 0 && finished + 1 < static_cast<int32_t>(waves.size())) {
            StartWave(finished + 1);
        }
    }
}

} // namespace platform
