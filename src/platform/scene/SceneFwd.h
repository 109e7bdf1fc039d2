#pragma once
/// Forward declarations of the scene module, for headers that only pass its types by pointer or reference.

namespace platform {

class Object;
class Component;
class Behaviour;
class Transform;
class SceneObject;
class Scene;
class SceneSystem;
template <class T>
class Ref;

} // namespace platform
