/*
 * Creates objects from a pool or a prefab, sends them back, and starts or stops waves, each as a
 * one-shot action that finishes on entry. Spawn works out the place first, then tries a single
 * source, and brings all failures together at one exit. The others resolve an object and pass the
 * work to the ObjectPool or WaveSpawner, warning when it is not there.
 */
#include "platform/actions/spawning/Spawn.h"

#include "platform/spawning/ObjectPool.h"
#include "platform/spawning/WaveSpawner.h"

namespace platform {

void Spawn::Reset() {
    pool = SceneObjectParameter();
    prefab = PrefabSource();
    position = Vector3Parameter();
    rotation = Vector3Parameter();
    parent = SceneObjectParameter();
    storeObject = SceneObjectVariableParameter();
    failedEvent = EventParameter();
}

void Spawn::OnEnter() {
    Finish();
    const Transform& own = GetOwner().GetTransform();
    // Position and rotation fall back separately: position (1, 2, 0) with no rotation spawns
    // there, turned like the owner.
    const Vector3 at = position.IsNone() ? own.GetPosition() : position.GetValue();
    const Quaternion turn = rotation.IsNone() ? own.GetRotation() : Quaternion::Euler(rotation.GetValue());
    SceneObject* under = parent.GetValue();
    SceneObject* spawned = nullptr;
    // A pool that is set wins over a prefab, and one that turns out missing does not fall back to
    // it.
    if (!pool.IsNone()) {
        SceneObject* holder = pool.GetValue();
        ObjectPool* p = holder ? holder->GetComponent<ObjectPool>() : nullptr;
        if (!p) {
            LogWarning("pool: " + std::string(holder ? "\"" + holder->GetName() + "\" carries no ObjectPool"
                                                     : "the pool object is missing") + "; nothing is spawned");
        } else {
            // May be null when the pool refuses; that case gives no warning here, only failedEvent
            // below.
            spawned = p->Spawn(at, turn, under);
        }
    } else if (prefab) {
        std::string error;
        spawned = prefab.Instantiate(GetOwner().GetScene(), under, error);
        if (!spawned) {
            LogWarning("prefab: " + error);
        } else {
            // Placed after parenting and through the world setters, so the parent's own position
            // and rotation are not added on top.
            spawned->GetTransform().SetPosition(at);
            spawned->GetTransform().SetRotation(turn);
            // Comes last, so that whatever activation starts finds the object in its final place.
            spawned->SetActive(true);
        }
    } else {
        // Only for actions built in code: a file without a source is refused at load.
        LogWarning("neither a pool nor a prefab is set; nothing is spawned");
    }
    // On failure storeObject keeps its earlier value, perhaps an object of a previous spawn, so
    // failedEvent is the way to tell.
    if (!spawned) {
        Fire(failedEvent);
        return;
    }
    storeObject.SetValue(spawned);
}

void Despawn::Reset() { sceneNode = OwnerOrObject::UseOwner(); }

void Despawn::OnEnter() {
    Finish();
    SceneObject* o = Resolve(sceneNode);
    if (o && !ObjectPool::DespawnAny(*o)) {
        LogWarning("\"" + o->GetName() + "\" is not a spawned object of a pool");
    }
}

void StartWave::Reset() {
    spawner = OwnerOrObject::UseOwner();
    waveIndex = IntParameter();
}

void StartWave::OnEnter() {
    Finish();
    SceneObject* o = Resolve(spawner);
    WaveSpawner* w = o ? o->GetComponent<WaveSpawner>() : nullptr;
    if (!w) {
        LogWarning("spawner: no WaveSpawner found");
        return;
    }
    // An index is passed on as given, negative or too large included; no range check happens here.
    w->StartWave(waveIndex.IsNone() ? 0 : waveIndex.GetValue());
}

void StopWaves::Reset() { spawner = OwnerOrObject::UseOwner(); }

void StopWaves::OnEnter() {
    Finish();
    SceneObject* o = Resolve(spawner);
    if (WaveSpawner* w = o ? o->GetComponent<WaveSpawner>() : nullptr) {
        w->StopWaves();
    } else {
        LogWarning("spawner: no WaveSpawner found");
    }
}

} // namespace platform
