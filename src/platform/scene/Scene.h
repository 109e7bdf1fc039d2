#pragma once
/// A loaded scene: owns its objects (and through them their components), answers lookups from per-type
/// registries, and holds the per-scene systems.

#include <array>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/BehaviourList.h"
#include "platform/scene/ExecutionOrders.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"

namespace platform {

class Engine;

namespace internal {
/// The live components created as one type, in creation order. A removal leaves a hole (nullptr), and the
/// holes are compacted once they outnumber the entries, so removal costs O(1) amortised.
struct TypeRegistry {
    explicit TypeRegistry(std::type_index t) : type(t) {}
    std::type_index type;
    std::vector<Component*> items;
    size_t holes = 0;
};
} // namespace internal

class Scene {
public:
    /// A template only so that this layer need not include the engine: the caller, which knows it, hands
    /// over the engine's table of execution orders with it.
    template <class E>
        requires std::is_same_v<E, Engine>
    Scene(E& engine, std::string name) : Scene(engine, engine.GetExecutionOrders(), std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return *engine_; }
    const std::string& GetName() const { return name_; }
    /// Folder of the scene file; assets resolve inside it. Empty for scenes built in code.
    const std::string& GetFolder() const { return folder_; }
    void SetFolder(std::string folder) { folder_ = std::move(folder); }

    SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Destroys an object with its descendants and components: missing to every reference and lookup at
    /// once (OnDisable and OnDestroy run now), memory released at the end of the frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    /// Releases the memory of everything destroyed so far. Costs nothing when nothing was destroyed.
    void FlushDestroyed();

    /// Live objects in creation order.
    std::vector<SceneObject*> GetObjects() const;
    std::vector<SceneObject*> GetRootObjects() const;
    /// First live object with that name, in creation order.
    SceneObject* FindObject(const std::string& name) const;

    /// Live components created as exactly type T, in creation order. Cost grows with their number only.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        auto it = registry_.find(typeid(T));
        if (it != registry_.end()) {
            for (Component* c : it->second.items) {
                if (c && !c->IsDestroyed()) {
                    out.push_back(static_cast<T*>(c));
                }
            }
        }
        return out;
    }
    /// The first active (enabled, on an active object) component created as exactly type T, or nullptr.
    template <class T>
    T* FindFirstActive() const {
        auto it = registry_.find(typeid(T));
        if (it == registry_.end()) {
            return nullptr;
        }
        for (Component* c : it->second.items) {
            if (c && IsComponentActive(*c)) {
                return static_cast<T*>(c);
            }
        }
        return nullptr;
    }
    static bool IsComponentActive(const Component& c);

    /// The scene's system of type S, created on first use as S(Scene&).
    template <class S>
    S& GetSystem() {
        auto it = systems_.find(typeid(S));
        if (it == systems_.end()) {
            it = systems_.emplace(typeid(S), std::make_unique<S>(*this)).first;
            systemOrder_.push_back(it->second.get());
        }
        return static_cast<S&>(*it->second);
    }
    template <class S>
    S* FindSystem() const {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }
    const std::vector<SceneSystem*>& GetSystems() const { return systemOrder_; }

    /// Live behaviours in execution order (Engine::SetExecutionOrder), ties in creation order. Sorted only
    /// after the list changed.
    const std::vector<Behaviour*>& GetBehaviours();

    /// Starts the lifecycle: OnEnable for every active behaviour, in creation order. Until then, objects and
    /// components can be created and configured without any hook running.
    void Activate();
    bool IsActive() const { return active_; }

    /// Moves every root object that survives scene loads (with its descendants) into `next`. A root object
    /// of `next` that is marked to survive and has the name of one of them is dropped first: it is the
    /// same object loaded again, and the one already running is kept.
    void TransferSurvivors(Scene& next);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Behaviour;
    Scene(Engine& engine, const ExecutionOrders& orders, std::string name);
    void Register(Component& c, std::type_index type);
    void Unregister(Component& c);
    void RemoveFromLists(Behaviour& b);
    /// Puts `b` on (or takes it off) the phase list of a per-frame hook (internal::HookBits).
    void SetOnHookList(Behaviour& b, uint8_t hook, bool on);
    void DestroyRecursive(SceneObject& o);
    void DestroyComponent(Component& c);
    internal::BehaviourList& List(internal::BehaviourListId id) { return lists_[id]; }

    Engine* engine_;
    const ExecutionOrders* executionOrders_;
    std::string name_;
    std::string folder_;
    bool active_ = false;
    // Declared before the objects so that systems outlive every component that uses them.
    std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
    std::vector<SceneSystem*> systemOrder_;
    // Objects in creation order; a released object leaves a hole (nullptr) until the holes outnumber them.
    std::vector<std::unique_ptr<SceneObject>> objects_;
    size_t objectHoles_ = 0;
    // Destroyed this frame, released by FlushDestroyed: objects (with their components), and components
    // destroyed on their own.
    std::vector<SceneObject*> destroyedObjects_;
    std::vector<Component*> destroyedComponents_;
    std::unordered_map<std::type_index, internal::TypeRegistry> registry_;
    std::array<internal::BehaviourList, internal::kListCount> lists_{
        internal::BehaviourList(internal::kAllList), internal::BehaviourList(internal::kStartList),
        internal::BehaviourList(internal::kUpdateList), internal::BehaviourList(internal::kFixedUpdateList),
        internal::BehaviourList(internal::kLateUpdateList)};
    uint64_t nextSceneOrder_ = 1;
};

} // namespace platform
