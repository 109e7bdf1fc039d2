#include "platform/fsm/Variable.h"

#include <array>
#include <utility>

namespace platform {
namespace {

constexpr std::array<std::pair<VariableKind, const char*>, 10> kKindNames{{
    {VariableKind::Float, "float"},
    {VariableKind::Int, "int"},
    {VariableKind::Bool, "bool"},
    {VariableKind::String, "string"},
    {VariableKind::Vector2, "vector2"},
    {VariableKind::Vector3, "vector3"},
    {VariableKind::Color, "color"},
    {VariableKind::Enum, "enum"},
    {VariableKind::Object, "object"},
    {VariableKind::SceneObject, "sceneObject"},
}};

} // namespace

const char* VariableKindName(VariableKind kind) {
    for (const auto& [k, name] : kKindNames) {
        if (k == kind) {
            return name;
        }
    }
    return "?";
}

bool ParseVariableKind(const std::string& name, VariableKind& out) {
    for (const auto& [k, n] : kKindNames) {
        if (name == n) {
            out = k;
            return true;
        }
    }
    return false;
}

void Variable::SetObject(Object* o) {
    object_ = o;
    sceneObject_ = dynamic_cast<SceneObject*>(o);
}

void Variable::Clear() {
    float_ = 0.0f;
    int_ = 0;
    bool_ = false;
    vector_ = {};
    color_ = {};
    string_.clear();
    object_.Reset();
    sceneObject_.Reset();
}

} // namespace platform
