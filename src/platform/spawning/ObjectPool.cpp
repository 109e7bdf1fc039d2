#include "platform/spawning/ObjectPool.h"

#include <algorithm>

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

ObjectPool* PooledObject::GetPool() const { return pool_.Get(); }

void PooledObject::OnDestroy() {
    if (ObjectPool* pool = pool_.Get()) {
        ++pool->lost_;
        pool->spawned_ -= spawned_ ? 1 : 0;
    }
}

bool ObjectPool::Adopt(SceneObject& instance) {
    auto* mark = instance.AddComponent<PooledObject>();
    mark->pool_ = this;
    idle_.Give(*mark);
    ++made_;
    return true;
}

int32_t ObjectPool::Grow(int32_t n) {
    const int32_t room = std::max(0, maxCount - GetCount());
    n = std::min(n, room);
    idle_.Reserve(static_cast<size_t>(std::max(0, GetCount() + n)));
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

void ObjectPool::CallSpawnHooks(SceneObject& o, bool spawn) {
    for (const auto& c : o.GetComponentList()) {
        if (Behaviour* b = c->AsBehaviour(); b && !b->IsDestroyed()) {
            spawn ? b->OnSpawn() : b->OnDespawn();
        }
    }
    for (SceneObject* child : o.GetChildren()) {
        CallSpawnHooks(*child, spawn);
    }
}

SceneObject* ObjectPool::Spawn(const Vector3& position, const Quaternion& rotation, SceneObject* parent) {
    if (IsDestroyed()) {
        return nullptr;
    }
    PooledObject* mark = idle_.Take();
    if (!mark) {
        if (growBy <= 0 || GetCount() >= maxCount) {
            if (!warnedLimit_) {
                warnedLimit_ = true;
                GetEngine().GetLog().Warning(
                    "ObjectPool on \"" + GetSceneObject().GetName() + "\": " +
                    (growBy <= 0 ? "growBy: the pool is dry and does not grow (" + std::to_string(GetCount()) +
                                       " instances are out)"
                                 : "maxCount: all " + std::to_string(maxCount) + " instances are out") +
                    "; spawns are refused until some come back");
            }
            return nullptr;
        }
        Grow(growBy);
        mark = idle_.Take();
        if (!mark) {
            return nullptr;
        }
    }
    SceneObject& o = mark->GetSceneObject();
    o.SetParent(parent && !parent->IsDestroyed() ? parent : nullptr, false);
    o.GetTransform().SetPosition(position);
    o.GetTransform().SetRotation(rotation);
    mark->spawned_ = true;
    ++mark->spawnCount_;
    ++spawned_;
    o.SetActive(true);
    CallSpawnHooks(o, true);
    return &o;
}

PooledObject* ObjectPool::MarkOf(SceneObject& object) {
    // By exact type: the mark is never derived from, and this runs for every despawn.
    for (const auto& c : object.GetComponentList()) {
        const Component& component = *c;  // bound first: typeid of a dereference reads as a side effect
        if (typeid(component) == typeid(PooledObject) && !c->IsDestroyed()) {
            return static_cast<PooledObject*>(c.get());
        }
    }
    return nullptr;
}

bool ObjectPool::Despawn(SceneObject& object) {
    PooledObject* mark = MarkOf(object);
    if (!mark || mark->pool_.Get() != this || !mark->spawned_ || object.IsDestroyed()) {
        return false;
    }
    CallSpawnHooks(object, false);
    mark->spawned_ = false;
    --spawned_;
    object.SetActive(false);
    object.SetParent(nullptr, false);
    idle_.Give(*mark);
    return true;
}

bool ObjectPool::DespawnAny(SceneObject& object) {
    PooledObject* mark = MarkOf(object);
    ObjectPool* pool = mark ? mark->GetPool() : nullptr;
    return pool && pool->Despawn(object);
}

void ObjectPool::OnDestroy() {
    // Idle instances belong to no one else; spawned ones live on as ordinary objects.
    idle_.DestroyIdle();
}

} // namespace platform
