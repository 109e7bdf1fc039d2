#pragma once
/// Scene-object actions: activation, destruction, the transform (world or local, once or every frame),
/// 2D aiming, parenting, finding objects and switching behaviours. Each acts on `sceneNode` (the owner by
/// default); a missing object makes it do nothing, with a warning.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/actions/RepeatingAction.h"
#include "platform/data/EnumInfo.h"

namespace platform {

class Registry;
struct TypeInfo;

/// Coordinates of a transform action: the world's, or the parent's (local).
enum class CoordinateSpace : int32_t { World = 0, Local = 1 };

/// Base of the actions on one object: resolves `sceneNode` and calls DoOn, warning once when it is missing.
class ObjectAction : public stdactions::RepeatingAction {
public:
    OwnerOrObject sceneNode;

protected:
    void ResetObject() {
        sceneNode = OwnerOrObject::UseOwner();
        everyFrame = false;
    }
    void Do() final;
    virtual void DoOn(SceneObject& object) = 0;
};

class ActivateObject : public ObjectAction {
public:
    BoolParameter activate;
    bool resetOnExit = false;  ///< give the object back its active flag of the entry when the state is left

    void Reset() override;
    void OnExit() override;

protected:
    void DoOn(SceneObject& object) override;

private:
    Ref<SceneObject> changed_;
    bool wasActive_ = false;
};

class DestroyObject : public Action {
public:
    OwnerOrObject sceneNode;
    FloatParameter delay;  ///< seconds of game time; the state must still be active then

    float _elapsed = 0.0f;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;
    bool CanSleep(SleepPlan& plan) override;

private:
    void DestroyNow();
};

/// Sets the position; each set component of x, y, z overrides that of `vector`; none keeps the current one.
class SetPosition : public ObjectAction {
public:
    Vector3Parameter vector;
    FloatParameter x;
    FloatParameter y;
    FloatParameter z;
    CoordinateSpace space = CoordinateSpace::World;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

/// Moves by an offset along the world's axes or the object's own (Local).
class Translate : public ObjectAction {
public:
    Vector3Parameter offset;
    CoordinateSpace space = CoordinateSpace::World;
    bool perSecond = false;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

class SetRotation : public ObjectAction {
public:
    Vector3Parameter eulerAngles;  ///< degrees
    CoordinateSpace space = CoordinateSpace::World;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

class SetScale : public ObjectAction {
public:
    Vector3Parameter scale;
    CoordinateSpace space = CoordinateSpace::Local;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

class GetPosition : public ObjectAction {
public:
    CoordinateSpace space = CoordinateSpace::World;
    Vector3VariableParameter storeVector;
    Vector2VariableParameter storeVector2;
    FloatVariableParameter storeX;
    FloatVariableParameter storeY;
    FloatVariableParameter storeZ;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

/// Turns the object about z so that its +x axis points at the target (plus `angleOffset`).
class LookAt2D : public ObjectAction {
public:
    SceneObjectParameter target;
    Vector2Parameter targetPosition;  ///< used when target is none; with a target, an offset from it
    FloatParameter angleOffset;       ///< degrees, counter-clockwise

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

class SetParent : public ObjectAction {
public:
    SceneObjectParameter parent;  ///< none: the scene root
    bool worldPositionStays = true;

    void Reset() override;

protected:
    void DoOn(SceneObject& object) override;
};

/// Finds the first live object with a name and/or tag and stores it.
class FindObject : public stdactions::RepeatingAction {
public:
    StringParameter objectName;
    StringParameter withTag;
    SceneObjectVariableParameter storeResult;
    EventParameter found;
    EventParameter notFound;

    void Reset() override;

protected:
    void Do() override;
};

/// The registered component type a constant names (checked at load: an unknown name is an error).
class BehaviourType {
public:
    std::string name;
    const TypeInfo* info = nullptr;
};

/// Enables or disables a behaviour of a registered type on an object.
class EnableBehaviour : public ObjectAction {
public:
    BehaviourType behaviour;
    BoolParameter enable;
    bool resetOnExit = false;

    void Reset() override;
    void OnExit() override;

protected:
    void DoOn(SceneObject& object) override;

private:
    Ref<Behaviour> changed_;
    bool wasEnabled_ = false;
};

void RegisterObjectActions(Registry& registry);

template <>
struct EnumInfo<CoordinateSpace> {
    static const std::vector<std::pair<CoordinateSpace, const char*>>& Values() {
        static const std::vector<std::pair<CoordinateSpace, const char*>> values{
            {CoordinateSpace::World, "World"},
            {CoordinateSpace::Local, "Local"},
        };
        return values;
    }
};

} // namespace platform
