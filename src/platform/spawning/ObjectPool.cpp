#include "platform/spawning/ObjectPool.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

ObjectPool* PooledObject::GetPool() const { return pool_.Get(); }

void PooledObject::OnDestroy() {
    if (ObjectPool* pool = pool_.Get()) {
        ++pool->lost_;
        if (IsSpawned()) {
            --pool->spawned_;
        } else if (idleSlot_ < pool->idleTop_ && pool->idle_[idleSlot_].mark == this) {
            pool->idle_[idleSlot_] = {};
        }
    }
}

PooledObject* ObjectPool::TakeIdle() {
    while (idleTop_ > kFirstIdle) {
        PooledObject* mark = idle_[--idleTop_].mark;
        // An instance on its way out (a component's OnDestroy spawning from this pool) is not handed out.
        if (mark && !mark->GetSceneObject().IsDestroyed()) {
            return mark;
        }
    }
    return nullptr;
}

int32_t ObjectPool::GetIdleCount() const {
    return static_cast<int32_t>(
        std::count_if(idle_.begin(), idle_.begin() + idleTop_, [](const Idle& i) { return i.mark != nullptr; }));
}

void ObjectPool::CloseIdleHoles() {
    uint32_t kept = kFirstIdle;
    for (uint32_t i = kFirstIdle; i < idleTop_; ++i) {
        if (PooledObject* mark = idle_[i].mark) {
            mark->idleSlot_ = kept;
            idle_[kept++] = idle_[i];
        }
    }
    idleTop_ = kept;
    // Room for each live instance again; the entries of the lost ones are not needed any more.
    idle_.resize(kFirstIdle + static_cast<size_t>(GetCount()));
}

void ObjectPool::Adopt(SceneObject& instance) {
    auto* mark = instance.AddComponent<PooledObject>();
    mark->pool_ = this;
    instance.Pin(&markKey_, mark);  // found by Despawn without a search
    idle_.emplace_back();           // its room for when it is idle
    GiveIdle(*mark, instance);
    ++made_;
}

int32_t ObjectPool::Grow(int32_t n) {
    const int32_t room = std::max(0, maxCount - GetCount());
    n = std::min(n, room);
    CloseIdleHoles();
    idle_.reserve(kFirstIdle + static_cast<size_t>(GetCount() + std::max(0, n)));
    int32_t madeNow = 0;
    for (int32_t i = 0; i < n; ++i) {
        std::string error;
        SceneObject* o = prefab.Instantiate(GetScene(), nullptr, error);
        if (!o) {
            if (!warnedMake_) {
                warnedMake_ = true;
                GetEngine().GetLog().Warning("ObjectPool on \"" + GetSceneObject().GetName() +
                                             "\": prefab: an instance could not be made: " + error);
            }
            break;
        }
        Adopt(*o);
        ++madeNow;
    }
    return madeNow;
}

void ObjectPool::CallSpawnHooks(PooledObject& mark, bool spawn) {
    const std::vector<ActivationPlan::Entry>& behaviours = mark.plan_.For(mark.GetSceneObject());
    if (mark.plan_.GetHooks() & (spawn ? internal::kSpawnHook : internal::kDespawnHook)) {
        TellSpawnHooks(behaviours, spawn);
    }
}

void ObjectPool::TellSpawnHooks(const std::vector<ActivationPlan::Entry>& behaviours, bool spawn) {
    // By index: a hook that changes the tree lists it again, and behaviours destroyed on the way stay in
    // memory (marked) until the end of the frame.
    for (size_t i = 0; i < behaviours.size(); ++i) {
        if (Behaviour* b = behaviours[i].behaviour; !b->IsDestroyed()) {
            b->CallSpawnHook(spawn);
        }
    }
}

PooledObject* ObjectPool::TakeWhenDry() {
    const bool full = GetCount() >= maxCount;
    if (full || growBy <= 0) {
        if (!warnedLimit_) {
            warnedLimit_ = true;
            // The field that stops it: at maxCount no growBy would help.
            GetEngine().GetLog().Warning(
                "ObjectPool on \"" + GetSceneObject().GetName() + "\": " +
                (full ? "maxCount: all " + std::to_string(maxCount) + " instances are out"
                      : "growBy: the pool is dry and does not grow (" + std::to_string(GetCount()) +
                            " instances are out)") +
                "; spawns are refused until some come back");
        }
        return nullptr;
    }
    Grow(growBy);
    return TakeIdle();
}

SceneObject* ObjectPool::SpawnSlow(Vector3 position, Quaternion rotation, SceneObject* parent) {
    if (IsDestroyed()) {
        return nullptr;
    }
    PooledObject* mark = TakeIdle();
    if (!mark && !(mark = TakeWhenDry())) {
        return nullptr;
    }
    SceneObject& o = mark->GetSceneObject();
    if (SceneObject* to = parent && !parent->IsDestroyed() ? parent : nullptr; to != o.GetParent()) {
        o.SetParent(to, false);
    }
    Transform& t = o.GetTransform();
    if (o.GetParent()) {
        t.SetPosition(position);
        t.SetRotation(rotation);
    } else {  // a root's world pose is its local one
        t.SetLocalPositionAndRotation(position, rotation);
    }
    mark->outOf_ = this;
    ++mark->spawnCount_;
    ++spawned_;
    o.SetActive(true, mark->plan_);
    CallSpawnHooks(*mark, true);
    if (IsDestroyed()) {
        // A hook destroyed this pool, and the hooks' plan was listed after that: out of date again, so
        // that no fast Despawn through this pool's memory takes the instance back.
        ActivationPlan::Invalidate();
    }
    return &o;
}

bool ObjectPool::DespawnSlow(SceneObject& object) {
    PooledObject* mark = MarkOf(object);
    if (!mark || mark->pool_.Get() != this || !mark->IsSpawned() || object.IsDestroyed()) {
        return false;
    }
    CallSpawnHooks(*mark, false);
    if (object.IsDestroyed() || !mark->IsSpawned()) {
        return true;  // a hook destroyed the instance or sent it back itself: it is no longer out either way
    }
    mark->outOf_ = nullptr;  // no longer out, not yet idle
    mark->idleSlot_ = PooledObject::kNowhere;
    --spawned_;
    object.SetActive(false, mark->plan_);
    if (object.IsDestroyed()) {
        return true;  // an OnDisable destroyed it: gone, not idle
    }
    if (IsDestroyed()) {
        // A hook destroyed this pool: its idle instances went with it, and so does this one.
        GetScene().Destroy(&object);
        return true;
    }
    if (object.GetParent()) {
        object.SetParent(nullptr, false);
    }
    GiveIdle(*mark, object);
    return true;
}

bool ObjectPool::DespawnAny(SceneObject& object) {
    PooledObject* mark = MarkOf(object);
    ObjectPool* pool = mark ? mark->GetPool() : nullptr;
    return pool && pool->Despawn(object);
}

void ObjectPool::OnDestroy() {
    // Idle instances belong to no one else; spawned ones live on as ordinary objects.
    for (uint32_t i = kFirstIdle; i < idleTop_; ++i) {
        if (idle_[i].mark) {
            GetScene().Destroy(idle_[i].root);
        }
    }
    idleTop_ = kFirstIdle;
}

} // namespace platform
