/*
 * Converts variable values to and from JSON by visiting the variable's kind and handing over to
 * that row's file form. Object kinds use the form defined here, which loads in two steps: the JSON
 * type is checked at once, while the name is looked up in a deferred call, when the objects of the
 * file exist.
 */
#include "platform/fsm/VariableJson.h"

#include "platform/data/FieldTraits.h"

namespace platform {

/// An object name or path, or null; a component is written as the path of its object.
template <class T>
struct ObjectVariableJson {
    static void Load(const json& j, Ref<T>& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error(p, "expected an object name or path, or null, got " + DescribeJsonType(j));
            return;
        }
        // The closure keeps a reference to the variable's own storage, so the variable must
        // neither move nor die before deferred calls run. An unresolved name leaves the old
        // reference.
        ctx.Defer([&out, &ctx, name = j.get<std::string>(), p] {
            if (SceneObject* o = ctx.ResolveObject(name, p)) {
                out = o;
            }
        });
    }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static json Dump(const Ref<T>& r) {
        const SceneObject* so = SceneObjectOf(r.Get());
        return so ? json(so->GetPath()) : json(nullptr);
    }
};

void LoadVariableValue(const json& j, Variable& v, LoadContext& ctx, const std::string& p) {
    VisitVariableKind(v.GetKind(), [&](auto k) {
        constexpr VariableKind K = decltype(k)::value;
        // In place: object names resolve later, into the variable itself, and tell its watches then.
        VariableKindTraits<K>::Json::Load(j, std::get<static_cast<size_t>(K)>(v.ValueForLoading()), ctx, p);
        if constexpr (K == VariableKind::Object || K == VariableKind::SceneObject) {
            // The direct Written call below comes before the name is resolved, so object kinds
            // need another wake.
            ctx.Defer([&v] { v.Written(); });
        }
    });
    v.Written();
}

json VariableValueSchema(VariableKind kind) {
    return VisitVariableKind(kind, [](auto k) -> json { return VariableKindTraits<decltype(k)::value>::Json::Schema(); });
}

json DumpVariableValue(const Variable& v) {
    return VisitVariableKind(v.GetKind(), [&](auto k) -> json {
        constexpr VariableKind K = decltype(k)::value;
        // Access by index relies on kind_ and the stored alternative changing together.
        return VariableKindTraits<K>::Json::Dump(std::get<static_cast<size_t>(K)>(v.GetValue()));
    });
}

} // namespace platform
