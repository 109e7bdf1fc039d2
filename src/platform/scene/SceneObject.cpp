/*
 * Carries out the changes to a scene object that reach beyond its own fields: switching it,
 * re-parenting it and attaching components. Each writes the flag or link first and refreshes the
 * behaviours afterwards, because their effective state depends on the tree as it then stands.
 * Changes to the tree also invalidate the activation plans, the prepared lists that the
 * plan-taking switches read instead of walking.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"

namespace platform {

SceneObject::SceneObject(Scene& scene, std::string name) : transform_(*this), scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    activeSelf_ = active;
    ActiveFlagChanged();
    RefreshBehavioursRecursive();
}

void SceneObject::SetActiveInTurn(bool active, ActivationPlan& plan) {
    activeSelf_ = active;
    ActiveFlagChanged();
    // Asked for only after ActiveFlagChanged, which invalidates the plans when this object has a
    // parent.
    const std::vector<ActivationPlan::Entry>& below = plan.For(*this);
    // RefreshActiveState for each, with the root's part of the test done once and the path below read from
    // the plan; the flag is set in place when the type has no hook for the change.
    const bool rootOn = scene_->IsActive() && IsActiveInHierarchy();
    for (size_t i = 0; i < below.size(); ++i) {
        Behaviour& b = *below[i].behaviour;
        internal::ActivityFlags& f = b.Flags();
        const bool inPlay = rootOn && below[i].pathActive && !b.IsDestroyed();
        const bool now = f.enabled && inPlay;
        if (now == f.Active() || !(b.hooks_ & (now ? internal::kEnableHook : internal::kDisableHook))) {
            // Stored even when the effective state stays the same: a behaviour with enabled false
            // below an object being switched on has now false but inPlay true.
            f.inPlay = inPlay;
            continue;
        }
        b.RefreshActiveState();
        // The hook may have changed the tree or a flag, so the list and rootOn are checked before
        // the next entry is read.
        if (!plan.IsCurrentFor(*this) || (scene_->IsActive() && IsActiveInHierarchy()) != rootOn) {
            RefreshBehavioursRecursive();  // idempotent for the ones already done
            return;
        }
    }
}

void SceneObject::SwitchRestByFlags(bool active, const ActivationPlan& plan) {
    const std::vector<ActivationPlan::Entry>& entries = plan.entries_;
    // SwitchByFlags has already written the first kFirstCount entries; with exactly that many,
    // this loop does nothing.
    for (size_t i = ActivationPlan::kFirstCount; i < entries.size(); ++i) {
        const bool on = active && plan.sceneActive_ && entries[i].pathActive;
        internal::activityTable[entries[i].activitySlot].inPlay = on;
    }
}

void SceneObject::RefreshBehavioursRecursive() {
    for (const auto& c : components_) {
        if (Behaviour* b = c->behaviour_; b && !c->IsDestroyed()) {
            b->RefreshActiveState();
        }
    }
    // By index, with the size read again each round: a hook may append a child, which could
    // invalidate an iterator.
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->RefreshBehavioursRecursive();
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) {
        return;
    }
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            return;  // would make a cycle
        }
    }
    // The world pose is read while the old parent is still linked; after the relink the same calls
    // would give the pose under the new one.
    const Vector3 worldPosition = transform_.GetPosition();
    const Quaternion worldRotation = transform_.GetRotation();
    const Vector3 worldScale = transform_.GetLossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    StructureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
    }
    // Needed even when the local values stay as they are, since the new parent alone can change
    // the world pose and hierarchy stamps must show it.
    transform_.Touch();
    if (worldPositionStays) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        const Vector3 parentScale = parent_ ? parent_->transform_.GetLossyScale() : Vector3::One();
        // World scale 6 under a parent scale of 2 gives local 3. On an axis where the parent's
        // scale is 0, the world value is stored undivided.
        transform_.SetLocalScale({parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                  parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z});
    }
    RefreshBehavioursRecursive();
}

std::string SceneObject::GetPath() const {
    return parent_ ? parent_->GetPath() + "/" + name_ : name_;
}

void SceneObject::Attach(std::unique_ptr<Component> component, std::type_index type) {
    Component& c = *component;
    c.owner_ = this;
    c.behaviour_ = dynamic_cast<Behaviour*>(&c);
    components_.push_back(std::move(component));
    StructureChanged();
    // Owner, list entry and registration are in place before Awake runs, and the active state is
    // refreshed only after it, so Awake precedes any enable hook this refresh causes.
    scene_->Register(c, type);
    c.Awake();
    if (Behaviour* b = c.behaviour_) {
        b->RefreshActiveState();
    }
}

} // namespace platform
