#pragma once
/// Spawns an object from a pool (an object carrying an ObjectPool) or, without one, a new instance of a
/// prefab, at a world position and rotation, below an optional parent, and stores it in an optional
/// scene-object variable. A refused spawn stores nothing and sends `failedEvent`. A scene file gives a pool
/// or a prefab, not both, and a constant pool must carry an ObjectPool (both checked at load); a pool bound
/// to a variable is only known at run time, which warns when it carries none.

#include "platform/data/Prefab.h"
#include "platform/fsm/Action.h"
#include "platform/fsm/ParameterTypes.h"

namespace platform {

class Spawn : public Action {
public:
    SceneObjectParameter pool;                 ///< the object that carries the ObjectPool; or a prefab
    PrefabSource prefab;                       ///< used when no pool is given; a file takes one, not both
    Vector3Parameter position;                 ///< world position; none: the owner's
    Vector3Parameter rotation;                 ///< world Euler angles in degrees; none: the owner's rotation
    SceneObjectParameter parent;               ///< none: a root object
    SceneObjectVariableParameter storeObject;  ///< the variable that receives the spawned object
    EventParameter failedEvent;                ///< sent when nothing could be spawned

    void Reset() override;
    void OnEnter() override;
};

/// Sends a spawned object back to the pool that made it.
class Despawn : public Action {
public:
    OwnerOrObject sceneNode;

    void Reset() override;
    void OnEnter() override;
};

/// Starts a wave of a WaveSpawner.
class StartWave : public Action {
public:
    OwnerOrObject spawner;   ///< the object carrying the WaveSpawner
    IntParameter waveIndex;  ///< index into its waves; none: the first

    void Reset() override;
    void OnEnter() override;
};

/// Stops a WaveSpawner's waves (objects out stay).
class StopWaves : public Action {
public:
    OwnerOrObject spawner;

    void Reset() override;
    void OnEnter() override;
};

} // namespace platform
