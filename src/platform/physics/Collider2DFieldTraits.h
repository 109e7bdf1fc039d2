/*
 * Converts a collider reference to and from JSON. Load checks the form at once but looks the
 * object up in a step handed to ctx.Defer, while Schema describes the same forms that Load
 * accepts. Dump writes the plain path when the collider is the first on its object and adds the
 * type name otherwise.
 */
#pragma once
/// How a field that refers to one 2D collider reads from and writes to scene files:
///   "Ship" or "Ship/Shield"                          the first 2D collider of that object
///   {"object": "Ship/Shield", "type": "BoxCollider2D"}  its first collider of that kind
///   null                                             none

#include <string>

#include "platform/data/FieldTraits.h"
#include "platform/physics/Collider2D.h"

namespace platform {

template <>
struct FieldTraits<Ref<Collider2D>, void> {
    static std::string TypeName() { return "2D collider (object name or path, or {object, type})"; }
    static json Schema() {
        return {{"anyOf", json::array({{{"type", "null"}},
                                       {{"type", "string"}},
                                       {{"type", "object"},
                                        {"properties", {{"object", {{"type", "string"}}}, {"type", {{"type", "string"}}}}},
                                        {"required", {"object"}},
                                        {"additionalProperties", false}}})}};
    }

    static void Load(const json& j, Ref<Collider2D>& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        std::string object;
        std::string type;
        // The size test in the object branch rejects unknown keys, as the schema does: {"object":
        // "Ship", "typ": "X"} has two entries but no "type", so it is reported instead of being
        // read as "Ship" alone.
        if (j.is_string()) {
            object = j.get<std::string>();
        } else if (j.is_object() && j.contains("object") && j["object"].is_string() &&
                   (!j.contains("type") || j["type"].is_string()) && j.size() == (j.contains("type") ? 2u : 1u)) {
            object = j["object"].get<std::string>();
            type = j.value("type", std::string());
        } else {
            ctx.Error(p, "expected an object name or path, or {\"object\": name, \"type\": collider type}, got " +
                             DescribeJsonType(j));
            return;
        }
        // Both out and ctx are captured by reference and must outlive the deferred run; the
        // strings are copied because the locals end with this call.
        ctx.Defer([&out, &ctx, object, type, p] {
            SceneObject* o = ctx.ResolveObject(object, p);
            if (!o) {
                return;
            }
            // The type is empty for the plain string form and for an object without "type"; any
            // kind of collider will then do.
            Collider2D* c = type.empty() ? Collider2D::GetFirst(*o) : Collider2D::FindByTypeName(*o, type);
            // On a miss, out keeps the value it had before.
            if (c) {
                out = c;
            } else {
                ctx.Error(p, "object \"" + object + "\" has no " + (type.empty() ? std::string("2D collider") : type));
            }
        });
    }

    static json Dump(const Ref<Collider2D>& r) {
        Collider2D* c = r.Get();
        if (!c) {
            return nullptr;
        }
        const std::string path = c->GetSceneObject().GetPath();
        if (Collider2D::GetFirst(c->GetSceneObject()) == c) {
            return path;
        }
        return {{"object", path}, {"type", c->GetTypeName()}};
    }
};

} // namespace platform
