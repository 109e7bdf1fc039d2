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
        } else if (idleEntry_) {
            *idleEntry_ = {};
        }
    }
}

PooledObject* ObjectPool::TakeIdle() {
    while (idleTop_ > IdleBottom()) {
        PooledObject* mark = (--idleTop_)->mark;
        if (mark) {
            mark->idleEntry_ = nullptr;
        }
        // An instance on its way out (a component's OnDestroy spawning from this pool) is not handed out.
        if (mark && !mark->GetSceneObject().IsDestroyed()) {
            return mark;
        }
    }
    return nullptr;
}

int32_t ObjectPool::GetIdleCount() const {
    const IdleEntry* top = idleTop_;
    return static_cast<int32_t>(std::count_if(idle_.data(), top, [](const IdleEntry& i) { return i.mark; }));
}

void ObjectPool::CloseIdleHoles() {
    IdleEntry* kept = IdleBottom();
    for (IdleEntry* i = IdleBottom(); i < idleTop_; ++i) {
        if (i->mark) {
            i->mark->idleEntry_ = kept;
            *kept++ = *i;
        }
    }
    idleTop_ = kept;
    // Room for each live instance again; the entries of the lost ones are not needed any more. Never more
    // than the list holds now (it has room for every live instance and hole), so nothing moves.
    idle_.resize(kFirstIdle + static_cast<size_t>(GetCount()));
}

void ObjectPool::ReserveIdle(size_t n) {
    if (n <= idle_.capacity()) {
        return;
    }
    const size_t top = static_cast<size_t>(idleTop_ - idle_.data());
    idle_.reserve(n);
    idleTop_ = idle_.data() + top;
    for (IdleEntry* i = IdleBottom(); i < idleTop_; ++i) {
        if (i->mark) {
            i->mark->idleEntry_ = i;
        }
    }
}

void ObjectPool::Adopt(SceneObject& instance) {
    auto* mark = instance.AddComponent<PooledObject>();
    mark->pool_ = this;
    instance.Pin(&markKey_, mark);  // found by Despawn without a search
    if (idle_.size() == idle_.capacity()) {
        ReserveIdle(2 * idle_.capacity());
    }
    idle_.emplace_back();  // its room for when it is idle
    GiveIdle(*mark, instance);
    ++made_;
}

int32_t ObjectPool::Grow(int32_t n) {
    const int32_t room = std::max(0, maxCount - GetCount());
    n = std::min(n, room);
    CloseIdleHoles();
    ReserveIdle(kFirstIdle + static_cast<size_t>(GetCount() + std::max(0, n)));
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
    if (!mark.pool_.Get()) {
        // An earlier hook destroyed the pool, and the plan was listed after that: out of date again, so
        // that no fast Despawn through the pool's memory (from a hook below, or later) takes the instance.
        ActivationPlan::Invalidate();
    }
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
    for (IdleEntry* i = IdleBottom(); i < idleTop_; ++i) {
        if (i->mark) {
            GetScene().Destroy(i->root);
        }
    }
    idleTop_ = IdleBottom();
}

} // namespace platform
