#pragma once
/// Base of every part a scene object carries. Components are created by SceneObject::AddComponent and owned
/// by their object; everything else refers to them through Ref.

#include <cstdint>

#include "platform/scene/Object.h"

namespace platform {

class Behaviour;
class Engine;
class Scene;
class SceneObject;
class Transform;

namespace internal {
struct TypeRegistry;
} // namespace internal

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *owner_; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;

    /// The component as a Behaviour, or nullptr (known from its attachment on, so hot paths need no cast).
    Behaviour* AsBehaviour() const { return behaviour_; }

    /// Called once, right after the component was added to its object (the object and scene are known).
    virtual void Awake() {}
    /// Called once when the component or its object is destroyed, before its memory goes.
    virtual void OnDestroy() {}
    /// Called when the component's object has moved into another scene with the survivors of a scene load,
    /// once every survivor is in place. GetScene() is the new scene; `previous`, the one left, still exists.
    virtual void OnMovedToScene(Scene& previous) { (void)previous; }

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* owner_ = nullptr;
    Behaviour* behaviour_ = nullptr;
    // Where the scene's registry of this component's type lists it, for removal without a search.
    internal::TypeRegistry* registry_ = nullptr;
    uint32_t registrySlot_ = 0;
};

/// The scene object `o` stands for: itself if it is one, a component's object, else nullptr. Variables and
/// references that hold a component are named and dumped as the object it is on.
const SceneObject* SceneObjectOf(const Object* o);

} // namespace platform
