#pragma once
/// How action parameters read from and write to scene files (FieldTraits specialisations):
///   constant   2.5, "text", [1, 2, 3], "EnumName", "ObjectName"
///   binding    {"var": "name"} (the machine's variable, else a global one), {"globalVar": "name"}
///   none       null
///   owner-or-object: "owner", an object name or path, null (another object, none given), or a binding
///   event      "EVENT_NAME" or null (not set)
/// Bindings resolve while the machine is loaded, through the load's VariableScopes; a missing variable or
/// one of another kind is reported with the parameter's JSON pointer.

#include <string>

#include "platform/data/FieldTraits.h"
#include "platform/fsm/ParameterTypes.h"
#include "platform/fsm/VariableStore.h"

namespace platform {

namespace fsmdetail {

using AcceptsKind = bool (*)(VariableKind);
/// Handles a binding object; returns false when `j` is no binding (so it is a constant).
bool LoadBinding(const json& j, Parameter& param, AcceptsKind accepts, const std::string& kindText, LoadContext& ctx,
                 const std::string& pointer);
/// The only form of a variable parameter (results an action writes): a binding; a constant is refused.
void LoadVariableBinding(const json& j, Parameter& param, AcceptsKind accepts, LoadContext& ctx,
                         const std::string& pointer);
json DumpBinding(const Parameter& param);
/// Schema of a parameter: `constant` (a value of the parameter's type; null for a variable parameter, which
/// takes no constant), or a binding, or null (none).
json ParameterSchema(json constant);
std::string KindsText(AcceptsKind accepts);

/// The file form shared by the parameters that only bind a variable an action writes into (or null): a
/// binding of a kind `accepts` takes.
template <class P, AcceptsKind accepts>
struct VariableOnlyTraits {
    static json Schema() { return ParameterSchema(nullptr); }
    static void Load(const json& j, P& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out.SetNone();
            return;
        }
        LoadVariableBinding(j, out, accepts, ctx, p);
    }
    static json Dump(const P& v) { return DumpBinding(v); }
    static bool IsUnset(const P& v) { return v.IsNone(); }
};

} // namespace fsmdetail

/// How `list-types` names event fields (the loader tells them by their type, EventParameter).
inline constexpr const char* kEventTypeName = "event (name or null)";

template <class T>
struct FieldTraits<ValueParameter<T>> {
    static std::string TypeName() { return FieldTraits<T>::TypeName() + " parameter"; }
    static json Schema() { return fsmdetail::ParameterSchema(FieldTraits<T>::Schema()); }
    static void Load(const json& j, ValueParameter<T>& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out.SetNone();
            return;
        }
        if (fsmdetail::LoadBinding(j, out, &ValueParameter<T>::Accepts, fsmdetail::KindsText(&ValueParameter<T>::Accepts),
                                   ctx, p)) {
            return;
        }
        const size_t before = ctx.ErrorCount();
        T value = out.GetConstant();
        FieldTraits<T>::Load(j, value, ctx, p);
        if (ctx.ErrorCount() == before) {
            out.SetConstant(std::move(value));
        }
    }
    static json Dump(const ValueParameter<T>& v) {
        if (v.IsConstant()) {
            return FieldTraits<T>::Dump(v.GetConstant());
        }
        return fsmdetail::DumpBinding(v);
    }
    static bool IsUnset(const ValueParameter<T>& v) { return v.IsNone(); }
    static std::vector<std::string> EnumValues()
        requires requires { FieldTraits<T>::EnumValues(); }
    {
        return FieldTraits<T>::EnumValues();
    }
};

template <class T>
struct FieldTraits<VariableParameter<T>>
    : fsmdetail::VariableOnlyTraits<VariableParameter<T>, &ValueParameter<T>::Accepts> {
    static std::string TypeName() { return FieldTraits<T>::TypeName() + " variable ({\"var\": name})"; }
    static std::vector<std::string> EnumValues()
        requires requires { FieldTraits<T>::EnumValues(); }
    {
        return FieldTraits<T>::EnumValues();
    }
};

namespace fsmdetail {
void LoadReference(const json& j, Parameter& out, bool (*accepts)(VariableKind),
                   const std::function<void(SceneObject*)>& store, LoadContext& ctx, const std::string& p);
json DumpReference(const Parameter& p, const Object* value);
} // namespace fsmdetail

/// An object name or path, a binding, or null.
template <class T>
struct FieldTraits<ReferenceParameter<T>> {
    static std::string TypeName() {
        return std::is_same_v<T, Object> ? "object parameter (name or path)" : "scene object parameter (name or path)";
    }
    static json Schema() { return fsmdetail::ParameterSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, ReferenceParameter<T>& out, LoadContext& ctx, const std::string& p) {
        fsmdetail::LoadReference(j, out, &ReferenceParameter<T>::Accepts, [&out](SceneObject* o) { out.SetConstant(o); },
                                 ctx, p);
    }
    static json Dump(const ReferenceParameter<T>& v) { return fsmdetail::DumpReference(v, v.GetValue()); }
    static bool IsUnset(const ReferenceParameter<T>& v) { return v.IsNone(); }
};

/// Only a binding (or null): the variable an action writes an object into.
template <class T>
struct FieldTraits<ReferenceVariableParameter<T>>
    : fsmdetail::VariableOnlyTraits<ReferenceVariableParameter<T>, &ReferenceParameter<T>::Accepts> {
    static std::string TypeName() {
        return std::is_same_v<T, Object> ? "object variable ({\"var\": name})"
                                         : "scene object variable ({\"var\": name})";
    }
};

template <>
struct FieldTraits<OwnerOrObject> {
    static std::string TypeName() { return "owner or object (\"owner\", a name or path, or null)"; }
    static json Schema() { return fsmdetail::ParameterSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, OwnerOrObject& out, LoadContext& ctx, const std::string& p);
    static json Dump(const OwnerOrObject& v);
    static bool IsUnset(const OwnerOrObject& v) { return v.IsNone(); }
};

template <>
struct FieldTraits<EventParameter> {
    static std::string TypeName() { return kEventTypeName; }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, EventParameter& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out.Clear();
            return;
        }
        if (!j.is_string()) {
            ctx.Error(p, "expected an event name or null, got " + DescribeJsonType(j));
            return;
        }
        out.Set(j.get<std::string>());
    }
    static json Dump(const EventParameter& v) { return v.IsSet() ? json(v.GetName()) : json(nullptr); }
    static bool IsUnset(const EventParameter& v) { return !v.IsSet(); }
};

} // namespace platform
