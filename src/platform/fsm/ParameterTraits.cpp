/*
 * Turns the JSON forms of action parameters into constants, bindings or none, and back. A loader
 * tries null first, then a binding object, and treats what remains as a constant. Bindings resolve
 * at once through the load's variable scopes, whereas object names wait in the context's deferred
 * work. Problems are reported to the context with the parameter's path, and loading goes on.
 */
#include "platform/fsm/ParameterTraits.h"

#include "platform/fsm/VariableScopes.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {

void LoadObjectConstant(const json& j, const std::string& p, LoadContext& ctx,
                        std::function<void(SceneObject*)> store) {
    if (!j.is_string()) {
        ctx.Error(p, "expected an object name or path, a binding or null, got " + DescribeJsonType(j));
        return;
    }
    const std::string name = j.get<std::string>();
    // The parameter becomes an empty constant right away and stays so if the name does not resolve
    // later.
    store(nullptr);
    // The name and path are copied, but the context is held by reference, as is the parameter
    // inside the store callback. Both must stay at the same address until the deferred work has
    // run.
    ctx.Defer([&ctx, name, p, store] {
        if (SceneObject* o = ctx.ResolveObject(name, p)) {
            store(o);
        }
    });
}

} // namespace

namespace fsmdetail {

std::string KindsText(AcceptsKind accepts) { return VariableKindNames(" or ", accepts); }

// True means the value was an object and has been dealt with, even when an error was reported.
// Callers then stop, so one mistake is not reported a second time as a bad constant. On error the
// parameter keeps its previous state.
bool LoadBinding(const json& j, Parameter& param, AcceptsKind accepts, const std::string& kindText, LoadContext& ctx,
                 const std::string& p) {
    if (!j.is_object()) {
        return false;
    }
    // Exactly one key is allowed, so an object with both "var" and "globalVar" is refused.
    if (j.size() != 1 || !(j.contains("var") || j.contains("globalVar"))) {
        ctx.Error(p, "a binding is {\"var\": name} or {\"globalVar\": name}");
        return true;
    }
    const bool global = j.contains("globalVar");
    const json& nameJson = global ? j["globalVar"] : j["var"];
    const std::string np = LoadContext::Child(p, global ? "globalVar" : "var");
    if (!nameJson.is_string() || nameJson.get<std::string>().empty()) {
        ctx.Error(np, "expected a variable name");
        return true;
    }
    const std::string name = nameJson.get<std::string>();
    const VariableScopes& scopes = VariableScopes::Of(ctx);
    bool isGlobal = global;
    // A plain "var" may end at a global variable; the flag passed to Find carries that into Bind,
    // and such a binding is dumped as "globalVar".
    Variable* v = global ? scopes.FindGlobal(name) : scopes.Find(name, isGlobal);
    if (!v) {
        ctx.Error(np, std::string(global ? "no global variable" : "no variable") + " named \"" + name + "\"");
        return true;
    }
    if (!accepts(v->GetKind())) {
        ctx.Error(np, "variable \"" + name + "\" is of kind " + VariableKindName(v->GetKind()) + ", expected " +
                          kindText);
        return true;
    }
    param.Bind(v, isGlobal);
    return true;
}

void LoadVariableBinding(const json& j, Parameter& param, AcceptsKind accepts, LoadContext& ctx,
                         const std::string& p) {
    if (!LoadBinding(j, param, accepts, KindsText(accepts), ctx, p)) {
        ctx.Error(p, "expected a variable to write into, {\"var\": name} or {\"globalVar\": name}, got " +
                         DescribeJsonType(j));
    }
}

json ParameterSchema(json constant) {
    json forms = json::array();
    // A null constant leaves two forms, binding and null; otherwise the constant's schema comes
    // first.
    if (!constant.is_null()) {
        forms.push_back(std::move(constant));
    }
    forms.push_back({{"$ref", "#/$defs/binding"}});
    forms.push_back({{"type", "null"}});
    return {{"anyOf", std::move(forms)}};
}

json DumpBinding(const Parameter& param) {
    if (!param.IsBound()) {
        return nullptr;
    }
    return json{{param.IsGlobalBinding() ? "globalVar" : "var", param.GetVariable()->GetName()}};
}

} // namespace fsmdetail

namespace fsmdetail {

void LoadReference(const json& j, Parameter& out, bool (*accepts)(VariableKind),
                   const std::function<void(SceneObject*)>& store, LoadContext& ctx, const std::string& p) {
    if (j.is_null()) {
        out.SetNone();
        return;
    }
    if (LoadBinding(j, out, accepts, KindsText(accepts), ctx, p)) {
        return;
    }
    LoadObjectConstant(j, p, ctx, store);
}

json DumpReference(const Parameter& p, const Object* value) {
    // None and unset also go this way and become null, because DumpBinding writes a name only for
    // a bound parameter.
    if (!p.IsConstant()) {
        return DumpBinding(p);
    }
    const SceneObject* so = SceneObjectOf(value);
    return so ? json(so->GetPath()) : json(nullptr);
}

} // namespace fsmdetail

void FieldTraits<OwnerOrObject>::Load(const json& j, OwnerOrObject& out, LoadContext& ctx, const std::string& p) {
    // Tested before object names, so the bare string "owner" cannot refer to an object of that
    // name.
    if (j.is_string() && j.get<std::string>() == "owner") {
        out = OwnerOrObject::UseOwner();
        return;
    }
    // Set before loading, so null gives a specified object that is none, which dumps as null again
    // and not as "owner".
    out.mode = OwnerOrObject::Mode::SpecifiedObject;
    FieldTraits<SceneObjectParameter>::Load(j, out.object, ctx, p);
}

json FieldTraits<OwnerOrObject>::Dump(const OwnerOrObject& v) {
    if (v.mode == OwnerOrObject::Mode::Owner) {
        return "owner";
    }
    return FieldTraits<SceneObjectParameter>::Dump(v.object);
}

} // namespace platform
