#include "platform/fsm/Variable.h"

#include <utility>

namespace platform {
namespace {

VariableValue DefaultValue(VariableKind kind) {
    return VisitVariableKind(kind, [](auto k) {
        constexpr VariableKind K = decltype(k)::value;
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
    Set<VariableKind::Object>(o);
    Set<VariableKind::SceneObject>(dynamic_cast<SceneObject*>(o));
}

SceneObject* Variable::GetSceneObject() const {
    if (kind_ == VariableKind::Object) {
        return dynamic_cast<SceneObject*>(Get<VariableKind::Object>().Get());
    }
    return Get<VariableKind::SceneObject>().Get();
}

void Variable::Clear() { value_ = DefaultValue(kind_); }

} // namespace platform
