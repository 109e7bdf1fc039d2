/*
 * Holds the parts of a variable that depend on its kind at run time, and the doubly linked list of
 * watches through which a write wakes sleeping machines. Assignment and Clear replace the value
 * and then call Written, which sets the wake flag of each linked watch. The list only points at
 * the watches, so a watch must be unlinked before its storage goes.
 */
#include "platform/fsm/Variable.h"

#include <utility>

namespace platform {
namespace {

VariableValue DefaultValue(VariableKind kind) {
    return VisitVariableKind(kind, [](auto k) {
        constexpr VariableKind K = decltype(k)::value;
        // Built by index because Int and Enum both hold an int32_t; an Enum variable gets
        // alternative 7, not 1.
        return VariableValue(std::in_place_index<static_cast<size_t>(K)>, VariableKindTraits<K>::Default());
    });
}

} // namespace

Variable::Variable(std::string name, VariableKind kind)
    : name_(std::move(name)), kind_(kind), value_(DefaultValue(kind)) {}

Object* Variable::GetObject() const {
    if (kind_ == VariableKind::SceneObject) {
        return Get<VariableKind::SceneObject>().Get();
    }
    return Get<VariableKind::Object>().Get();
}

void Variable::SetObject(Object* o) {
    // At most one of these calls matches the kind and stores; a component put into a scene-object
    // variable casts to null and empties it.
    Set<VariableKind::Object>(o);
    Set<VariableKind::SceneObject>(dynamic_cast<SceneObject*>(o));
}

SceneObject* Variable::GetSceneObject() const {
    if (kind_ == VariableKind::Object) {
        return dynamic_cast<SceneObject*>(Get<VariableKind::Object>().Get());
    }
    return Get<VariableKind::SceneObject>().Get();
}

Variable& Variable::operator=(const Variable& other) {
    if (this != &other) {
        name_ = other.name_;
        kind_ = other.kind_;
        value_ = other.value_;
        // The watch list is not copied, so this variable's own watchers stay linked and wake.
        Written();
    }
    return *this;
}

Variable::~Variable() {
    // A machine still watching wakes and forgets this variable.
    while (VariableWatch* w = watches_) {
        *w->wake = true;
        RemoveWatch(*w);
    }
}

void Variable::Clear() {
    value_ = DefaultValue(kind_);
    Written();
}

void Variable::AddWatch(VariableWatch& watch) {
    watch.variable = this;
    watch.prev = nullptr;
    watch.next = watches_;
    if (watches_ != nullptr) {
        watches_->prev = &watch;
    }
    watches_ = &watch;
}

void Variable::RemoveWatch(VariableWatch& watch) {
    if (watch.variable == nullptr) {
        return;
    }
    if (watch.prev != nullptr) {
        watch.prev->next = watch.next;
    } else {
        watch.variable->watches_ = watch.next;
    }
    if (watch.next != nullptr) {
        watch.next->prev = watch.prev;
    }
    watch.variable = nullptr;
    watch.prev = watch.next = nullptr;
}

void Variable::WakeWatches() {
    for (VariableWatch* w = watches_; w != nullptr; w = w->next) {
        *w->wake = true;
    }
}

} // namespace platform
