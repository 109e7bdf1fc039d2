#pragma once
/// A pool of instances of one prefab: `initialCount` made at load (inactive), more made when it runs dry
/// (`growBy` at a time up to `maxCount`, or none), Spawn places and activates one, Despawn sends it back.
/// After warm-up a spawn and a despawn allocate nothing: instances are only re-placed and re-activated.
/// A spawn beyond the maximum is refused with one warning per pool; nothing is half-made.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/data/Prefab.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/scene/ActivationPlan.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneObject.h"

namespace platform {

class ObjectPool;

/// The mark a pool leaves on each of its instances' roots: which pool, and whether the instance is out.
/// Aligned so that what a spawn and a despawn read of it shares one cache line.
class PooledObject final : public Component {
public:
    ObjectPool* GetPool() const;
    bool IsSpawned() const { return idleSlot_ == kOut; }
    /// Counts the spawns of this instance: a holder that saw count N knows its object was reused once it differs.
    int32_t GetSpawnCount() const { return spawnCount_; }

    void OnDestroy() override;

private:
    friend class ObjectPool;
    /// Whether `pool` made this instance and lives: GetPool() == &pool without the handle's look-up.
    bool IsFrom(const ObjectPool& pool) const;

    static constexpr uint32_t kOut = UINT32_MAX;
    static constexpr uint32_t kNowhere = UINT32_MAX - 1;
    // The line Spawn and Despawn read.
    alignas(64) Ref<ObjectPool> pool_;
    int32_t spawnCount_ = 0;
    uint32_t idleSlot_ = 0;  // where the pool's idle list holds the mark while it is idle; kOut while out
    /// The behaviours of the instance's tree and which of them the root's flag switches; listed again only
    /// when something below the root changed (so a spawn and a despawn walk no tree and allocate nothing).
    ActivationPlan plan_;
};

class ObjectPool : public Behaviour {
public:
    PrefabSource prefab;       ///< the prefab file the instances are made from
    int32_t initialCount = 10; ///< instances made at load
    int32_t growBy = 0;        ///< instances made at once when the pool runs dry; 0 refuses instead
    int32_t maxCount = 100;    ///< most instances the pool ever makes

    /// Places an idle instance at the world `position` and `rotation` below `parent` (nullptr: a root object),
    /// activates it and calls its behaviours' OnSpawn. nullptr when the pool is dry and may not grow (warned
    /// once) or an instance could not be made (logged).
    SceneObject* Spawn(const Vector3& position, const Quaternion& rotation = Quaternion::Identity(),
                       SceneObject* parent = nullptr) {
        // Inline for the common case (an idle root instance spawned as a root, whose behaviours need no
        // hook), so that the caller's pose is written straight into the transform; SpawnSlow does the same
        // steps for every case.
        const Idle next = idle_.empty() ? Idle{} : idle_.back();
        PooledObject* mark = next.mark;
        if (!mark || parent || IsDestroyed() || !next.root->SwitchesByFlags(true, mark->plan_, internal::kSpawnHook)) {
            return SpawnSlow(position, rotation, parent);
        }
        idle_.pop_back();
        SceneObject& o = *next.root;
        o.GetTransform().SetLocalPositionAndRotation(position, rotation);
        mark->idleSlot_ = PooledObject::kOut;
        ++mark->spawnCount_;
        ++spawned_;
        o.SwitchByFlags(true, mark->plan_);
        return &o;
    }
    /// Sends a spawned instance of this pool back: OnDespawn, then inactive and a root object again (unless
    /// an OnDespawn destroyed the instance or sent it back itself, which ends it there). False (and nothing
    /// done) for an object that is not one of this pool's spawned instances.
    bool Despawn(SceneObject& object) {
        PooledObject* mark = MarkOf(object);
        if (!mark || !mark->IsSpawned() || !mark->IsFrom(*this) ||
            !object.SwitchesByFlags(false, mark->plan_, internal::kDespawnHook)) {  // also not destroyed
            return DespawnSlow(object);
        }
        --spawned_;
        object.SwitchByFlags(false, mark->plan_);
        GiveIdle(*mark, object);
        return true;
    }
    /// Despawn through the pool that made `object`; false when no pool did or it is idle already.
    static bool DespawnAny(SceneObject& object);

    /// Instances alive (idle or out).
    int32_t GetCount() const { return made_ - lost_; }
    int32_t GetIdleCount() const;
    int32_t GetSpawnedCount() const { return spawned_; }

    /// Makes `n` more idle instances now (bounded by maxCount); returns how many were made.
    int32_t Grow(int32_t n);

    void OnDestroy() override;

private:
    friend class PooledObject;
    friend struct ObjectPoolLoading;
    SceneObject* SpawnSlow(const Vector3& position, const Quaternion& rotation, SceneObject* parent);
    bool DespawnSlow(SceneObject& object);
    void Adopt(SceneObject& instance);
    PooledObject* TakeIdle();
    void GiveIdle(PooledObject& mark, SceneObject& root) {
        mark.idleSlot_ = static_cast<uint32_t>(idle_.size());
        idle_.push_back({&mark, &root});
    }
    PooledObject* TakeWhenDry();
    static void CallSpawnHooks(PooledObject& mark, bool spawn);
    static void TellSpawnHooks(const std::vector<ActivationPlan::Entry>& behaviours, bool spawn);
    static PooledObject* MarkOf(SceneObject& object) {
        return static_cast<PooledObject*>(object.GetPinned(&markKey_));
    }
    static inline const char markKey_ = 0;  // the key of the pool's pin: only a PooledObject is pinned under it

    // The idle instances' marks with their roots, the one given back last at the end: a spawn reads the
    // mark and the root at once. Plain pointers, not references: a mark destroyed while idle clears its
    // entry, and the holes are skipped.
    struct Idle {
        PooledObject* mark = nullptr;
        SceneObject* root = nullptr;
    };
    std::vector<Idle> idle_;
    int32_t made_ = 0;
    int32_t lost_ = 0;  // made, then destroyed by someone else while out
    int32_t spawned_ = 0;
    bool warnedLimit_ = false;
    bool warnedMake_ = false;
};

} // namespace platform

namespace platform {
// A live object's handle names it alone, and a destroyed one's resolves to nothing.
inline bool PooledObject::IsFrom(const ObjectPool& pool) const {
    return pool_.GetHandle().Bits() == pool.GetHandle().Bits() && !pool.IsDestroyed();
}
} // namespace platform
