#pragma once
/// A named, tagged node of a scene: a transform, a list of components, a parent and ordered children.
/// Created and owned by its Scene; refer to it through Ref<SceneObject>.

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/base/Assert.h"
#include "platform/scene/ActivationPlan.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace platform {

class Scene;

class SceneObject : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }

    /// The object's own active flag.
    bool IsActiveSelf() const { return activeSelf_; }
    /// Active itself and every ancestor active.
    bool IsActiveInHierarchy() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (!o->activeSelf_ || o->IsDestroyed()) {
                return false;
            }
        }
        return true;
    }
    /// Sets the own flag; behaviours below that change their effective state get OnEnable or OnDisable.
    void SetActive(bool active);
    /// SetActive for a caller that switches this object often and keeps its `plan` (the same plan for the
    /// same object each time). While the plan holds, an object without parent whose behaviours have no hook
    /// for the change only has flags set; otherwise each behaviour is refreshed in turn, and should a hook
    /// change the tree or an active flag on the way, the rest is done by the walk.
    void SetActive(bool active, ActivationPlan& plan) {
        if (SwitchesByFlags(active, plan)) {
            SwitchByFlags(active, plan);
        } else if (activeSelf_ != active) {
            SetActiveInTurn(active, plan);
        }
    }
    /// Whether SetActive(active, plan) would change the flag and only set flags, calling no hook (see
    /// ActivationPlan::SwitchesByFlags: OnSpawn and OnDespawn count as hooks).
    bool SwitchesByFlags(bool active, const ActivationPlan& plan) const {
        return activeSelf_ != active && MaySwitchByFlags(active, plan);
    }
    /// The same without the test of the object's own flag: where it is already `active`, a flag-only switch
    /// writes again what the flags already are. For a caller that switches either way (an object pool).
    bool MaySwitchByFlags(bool active, const ActivationPlan& plan) const {
        SHMUP_ASSERT(!plan.SwitchesByFlags(active) || plan.root_ == this,
                     "SceneObject::MaySwitchByFlags: the plan was listed for another object");
        return plan.SwitchesByFlags(active);
    }
    /// SetActive(active, plan) where SwitchesByFlags or MaySwitchByFlags holds.
    void SwitchByFlags(bool active, const ActivationPlan& plan) {
        activeSelf_ = active;  // below no root: no plan reads this flag
        // A current plan lists no destroyed behaviour: destroying one makes every plan out of date.
        for (size_t i = 0; i < plan.firstCount_; ++i) {
            internal::activityTable[plan.firstSlots_[i]].inPlay = active & plan.firstOn_[i];  // no branch
        }
        if (plan.firstCount_ == ActivationPlan::kFirstCount) {
            SwitchRestByFlags(active, plan);
        }
    }

    /// A component that a higher layer pins on the object to find it again without a search, under a key
    /// of its own (the address of something only it has): an object pool pins its mark on each instance's
    /// root. nullptr for another key, or once the component is destroyed (which takes the pin away). One pin
    /// per object.
    Component* GetPinned(const void* key) const { return pinKey_ == key ? pinned_ : nullptr; }
    /// Whether a live component is pinned under `key`: GetPinned(key) is then that component, never nullptr.
    bool IsPinnedUnder(const void* key) const { return pinKey_ == key; }
    void Pin(const void* key, Component* component) {
        SHMUP_ASSERT(component != nullptr, "SceneObject::Pin: nothing to pin");
        pinKey_ = key;
        pinned_ = component;
    }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene& GetScene() const { return *scene_; }

    SceneObject* GetParent() const { return parent_; }
    /// Re-parents the object (nullptr: to the scene root); keeps the world position when asked.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int GetChildCount() const { return static_cast<int>(children_.size()); }
    /// The child at `index`, 0 to GetChildCount() - 1 (anything else is a mistake).
    SceneObject* GetChild(int index) const {
        SHMUP_ASSERT(index >= 0 && index < GetChildCount(), "SceneObject::GetChild: index out of range");
        return children_.at(static_cast<size_t>(index));
    }
    const std::vector<SceneObject*>& GetChildren() const { return children_; }
    /// "Parent/Child" names from the root down.
    std::string GetPath() const;

    /// Whether the object (and so its descendants) is kept when another scene is loaded. A surviving child
    /// of an object that does not survive leaves its parent at the load, keeping its world pose.
    bool SurvivesSceneLoads() const { return survivesSceneLoads_; }
    void SetSurvivesSceneLoads(bool survive) { survivesSceneLoads_ = survive; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            static_cast<Behaviour*>(raw)->hooks_ =
                static_cast<uint8_t>(internal::OverriddenHooks<T>() | internal::OverriddenActivationHooks<T>());
        }
        Attach(std::move(component), typeid(T));
        return raw;
    }

    /// The first component that is a T (derived types included), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) {
                out.push_back(t);
            }
        }
        return out;
    }
    /// Components that are a T on this object and on its descendants, depth first. Objects that are not
    /// active in the hierarchy are skipped unless `includeInactive`.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(*this, includeInactive, out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& GetComponentList() const { return components_; }

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> component, std::type_index type);
    void RefreshBehavioursRecursive();
    void SetActiveInTurn(bool active, ActivationPlan& plan);
    void SwitchRestByFlags(bool active, const ActivationPlan& plan);
    /// An object gained or lost a component or a child, or was destroyed.
    static void StructureChanged() { ActivationPlan::Invalidate(); }
    void ActiveFlagChanged() const {
        if (parent_) {
            ActivationPlan::Invalidate();
        }
    }

    template <class T>
    static void CollectInChildren(const SceneObject& o, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !o.IsActiveInHierarchy()) {
            return;
        }
        for (T* t : o.GetComponents<T>()) {
            out.push_back(t);
        }
        for (SceneObject* child : o.children_) {
            if (!child->IsDestroyed()) {
                CollectInChildren<T>(*child, includeInactive, out);
            }
        }
    }

    // What a spawn, a despawn and the hierarchy walks read first, together.
    bool activeSelf_ = true;
    bool survivesSceneLoads_ = false;
    SceneObject* parent_ = nullptr;
    const void* pinKey_ = nullptr;
    Component* pinned_ = nullptr;
    Transform transform_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    size_t sceneIndex_ = 0;  // index in the scene's object list
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace platform
