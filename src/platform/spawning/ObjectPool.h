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
class PooledObject;

/// An entry of a pool's list of idle instances.
struct IdleEntry {
    PooledObject* mark = nullptr;
    SceneObject* root = nullptr;
};

/// The mark a pool leaves on each of its instances' roots: which pool, and whether the instance is out.
/// Aligned so that what a spawn and a despawn read of it shares one cache line.
class PooledObject final : public Component {
public:
    ObjectPool* GetPool() const;
    bool IsSpawned() const { return outOf_ != nullptr; }
    /// Counts the spawns of this instance: a holder that saw count N knows its object was reused once it differs.
    int32_t GetSpawnCount() const { return spawnCount_; }

    void OnDestroy() override;

private:
    friend class ObjectPool;
    // The line Spawn and Despawn read.
    /// The pool while the instance is out, else nullptr. A plain pointer, which Despawn compares only while
    /// the plan holds and the pool lives: a new pool made in a destroyed one's memory makes every plan out
    /// of date, and only the pool's own spawns and despawns list this one again.
    alignas(64) ObjectPool* outOf_ = nullptr;
    int32_t spawnCount_ = 0;
    /// While idle, where the pool's idle list holds the mark (kept right when the list moves), else nullptr.
    IdleEntry* idleEntry_ = nullptr;
    /// The behaviours of the instance's tree and which of them the root's flag switches; listed again only
    /// when something below the root changed (so a spawn and a despawn walk no tree and allocate nothing).
    ActivationPlan plan_;
    Ref<ObjectPool> pool_;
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
        // A destroyed pool has no idle instance (they go with it, and none is given back to it), and the
        // idle list always ends in the empty entry at its bottom: neither needs a check of its own.
        const IdleEntry next = idleTop_[-1];
        PooledObject* mark = next.mark;
        if (!mark || parent || !next.root->MaySwitchByFlags(true, mark->plan_)) {
            return SpawnSlow(position, rotation, parent);
        }
        --idleTop_;
        SceneObject& o = *next.root;
        o.GetTransform().SetLocalPositionAndRotation(position, rotation);
        mark->outOf_ = this;
        mark->idleEntry_ = nullptr;
        ++mark->spawnCount_;
        ++spawned_;
        o.SwitchByFlags(true, mark->plan_);
        return &o;
    }
    /// Sends a spawned instance of this pool back: OnDespawn, then inactive and a root object again (unless
    /// an OnDespawn destroyed the instance or sent it back itself, which ends it there; an instance whose
    /// hooks destroyed this pool is destroyed with the pool's idle ones). False (and nothing done) for an
    /// object that is not one of this pool's spawned instances.
    bool Despawn(SceneObject& object) {
        // A pool's destruction makes every plan out of date, and none of its instances' plans is current
        // again while it is destroyed (CallSpawnHooks sees to the one it was switching): a current plan
        // means it lives.
        if (!object.IsPinnedUnder(&markKey_)) {
            return false;  // no pool's instance
        }
        PooledObject* mark = MarkOf(object);  // not nullptr: the pin goes with its component
        if (mark->outOf_ != this || !object.MaySwitchByFlags(false, mark->plan_)) {  // also not destroyed
            return DespawnSlow(object);
        }
        --spawned_;
        mark->outOf_ = nullptr;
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
    // The pose by value: the common case then leaves it in registers rather than storing it for the call.
    SceneObject* SpawnSlow(Vector3 position, Quaternion rotation, SceneObject* parent);
    bool DespawnSlow(SceneObject& object);
    void Adopt(SceneObject& instance);
    PooledObject* TakeIdle();
    void GiveIdle(PooledObject& mark, SceneObject& root) {
        SHMUP_ASSERT(idleTop_ < idle_.data() + idle_.size(), "ObjectPool: no room kept for an idle instance");
        mark.idleEntry_ = idleTop_;
        *idleTop_++ = {&mark, &root};
    }
    void CloseIdleHoles();
    /// Room for `n` entries in all; entries that move are pointed to again from their marks.
    void ReserveIdle(size_t n);
    IdleEntry* IdleBottom() { return idle_.data() + kFirstIdle; }
    PooledObject* TakeWhenDry();
    static void CallSpawnHooks(PooledObject& mark, bool spawn);
    static void TellSpawnHooks(const std::vector<ActivationPlan::Entry>& behaviours, bool spawn);
    static PooledObject* MarkOf(SceneObject& object) {
        return static_cast<PooledObject*>(object.GetPinned(&markKey_));
    }
    static inline const char markKey_ = 0;  // the key of the pool's pin: only a PooledObject is pinned under it

    // The idle instances' marks with their roots, the one given back last on top: a spawn reads the mark
    // and the root at once. Plain pointers, not references: a mark destroyed while idle clears its entry,
    // and the holes are skipped. The first entry is always such a hole, so that the list is never empty
    // (kFirstIdle is the first real one). The entries below idleTop_ are in use; there is always room for
    // every live instance and every hole, so that giving one back needs no test for room.
    static constexpr uint32_t kFirstIdle = 1;
    std::vector<IdleEntry> idle_ = std::vector<IdleEntry>(kFirstIdle);
    IdleEntry* idleTop_ = idle_.data() + kFirstIdle;
    int32_t made_ = 0;
    int32_t lost_ = 0;  // made, then destroyed by someone else (while idle or out)
    int32_t spawned_ = 0;
    bool warnedLimit_ = false;
    bool warnedMake_ = false;
};

} // namespace platform

