#pragma once
/// How each kind of field reads from and writes to scene files. Specialise FieldTraits<T> for a new field
/// type (Load reports problems to the context and leaves the value alone; Dump gives the file form), and
/// EnumInfo<E> (EnumInfo.h) for an enumeration (names by value; integers are accepted too). Here are the plain
/// values, references, arrays and enumerations; a module's own values keep their forms beside it
/// (render/RenderFields.h, services/TextAssetField.h, fsm/ParameterTraits.h).

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/EnumInfo.h"
#include "platform/data/FieldTraitsFwd.h"
#include "platform/data/LoadContext.h"
#include "platform/math/Color.h"
#include "platform/math/NearestName.h"
#include "platform/math/Rect.h"
#include "platform/math/TextFormat.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace platform {

/// A float as JSON in its shortest form that reads back to the same float.
json JsonFloat(float v);
/// Reads a number; reports and returns false otherwise.
bool ReadFloat(const json& j, float& out, LoadContext& ctx, const std::string& pointer);
/// Reads an array of `n` numbers.
bool ReadFloats(const json& j, float* out, size_t n, LoadContext& ctx, const std::string& pointer);
/// The problem of a component reference whose object holds no component of the wanted type.
inline std::string NoComponentText(const std::string& objectName) {
    return "object \"" + objectName + "\" has no component of the required type";
}
/// How a JSON value reads as a whole number (ReadWholeNumber).
enum class WholeNumber { Read, NotWhole, OutOfRange };

/// Reads a whole number from `min` to `max` into `out`: an integer, or a number with no fractional part (2.0,
/// 1e3, -0.0), since JSON does not tell them apart and a schema's "integer" accepts both. Anything else, a
/// fraction included, is NotWhole; a whole number (or an infinity) outside the range is OutOfRange.
template <class Json>
WholeNumber ReadWholeNumber(const Json& j, int64_t min, int64_t max, int64_t& out) {
    if (j.is_number_unsigned()) {
        const uint64_t u = j.template get<uint64_t>();
        if (max < 0 || u > static_cast<uint64_t>(max) || static_cast<int64_t>(u) < min) {
            return WholeNumber::OutOfRange;
        }
        out = static_cast<int64_t>(u);
        return WholeNumber::Read;
    }
    if (j.is_number_integer()) {
        const int64_t v = j.template get<int64_t>();
        if (v < min || v > max) {
            return WholeNumber::OutOfRange;
        }
        out = v;
        return WholeNumber::Read;
    }
    if (!j.is_number_float()) {
        return WholeNumber::NotWhole;
    }
    const double d = j.template get<double>();
    if (std::isnan(d)) {
        return WholeNumber::NotWhole;
    }
    const double whole = std::trunc(d);
    // max + 1.0, not max: the double nearest INT64_MAX is 2^63, which does not fit.
    if (whole < static_cast<double>(min) || whole >= static_cast<double>(max) + 1.0) {
        return WholeNumber::OutOfRange;
    }
    if (whole != d) {
        return WholeNumber::NotWhole;
    }
    out = static_cast<int64_t>(whole);
    return WholeNumber::Read;
}

/// "number out of the range of WHAT (MIN to MAX)": the message for a whole number ReadWholeNumber found
/// OutOfRange.
std::string OutOfRangeText(const std::string& what, int64_t min, int64_t max);
/// OutOfRangeText for a 32-bit integer, the range of every int field.
std::string Int32OutOfRangeText();

/// Schema of an array of `min` to `max` numbers.
json NumbersSchema(size_t min, size_t max);
/// Schema of what `schema` accepts or null (for fields that can hold none).
json OrNullSchema(json schema);
/// Schema of a texture: "path.png" or {"path", "wrap": "clamp" | "repeat"}.
json TextureSchema();

template <>
struct FieldTraits<bool> {
    static std::string TypeName() { return "bool"; }
    static json Schema() { return {{"type", "boolean"}}; }
    static void Load(const json& j, bool& out, LoadContext& ctx, const std::string& p) {
        if (!j.is_boolean()) {
            ctx.Error(p, "expected true or false, got " + DescribeJsonType(j));
            return;
        }
        out = j.get<bool>();
    }
    static json Dump(bool v) { return v; }
};

template <>
struct FieldTraits<int32_t> {
    static std::string TypeName() { return "int"; }
    static json Schema() { return {{"type", "integer"}, {"minimum", -2147483648LL}, {"maximum", 2147483647}}; }
    static void Load(const json& j, int32_t& out, LoadContext& ctx, const std::string& p);
    static json Dump(int32_t v) { return v; }
};

template <>
struct FieldTraits<float> {
    static std::string TypeName() { return "float"; }
    static json Schema() { return {{"type", "number"}}; }
    static void Load(const json& j, float& out, LoadContext& ctx, const std::string& p) { ReadFloat(j, out, ctx, p); }
    static json Dump(float v) { return JsonFloat(v); }
};

template <>
struct FieldTraits<std::string> {
    static std::string TypeName() { return "string"; }
    static json Schema() { return {{"type", "string"}}; }
    static void Load(const json& j, std::string& out, LoadContext& ctx, const std::string& p) {
        if (!j.is_string()) {
            ctx.Error(p, "expected a string, got " + DescribeJsonType(j));
            return;
        }
        out = j.get<std::string>();
    }
    static json Dump(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vector2> {
    static std::string TypeName() { return "vector2 [x, y]"; }
    static json Schema() { return NumbersSchema(2, 2); }
    static void Load(const json& j, Vector2& out, LoadContext& ctx, const std::string& p) {
        float v[2];
        if (ReadFloats(j, v, 2, ctx, p)) out = {v[0], v[1]};
    }
    static json Dump(const Vector2& v) { return json::array({JsonFloat(v.x), JsonFloat(v.y)}); }
};

template <>
struct FieldTraits<Vector3> {
    static std::string TypeName() { return "vector3 [x, y, z]"; }
    static json Schema() { return NumbersSchema(3, 3); }
    static void Load(const json& j, Vector3& out, LoadContext& ctx, const std::string& p) {
        float v[3];
        if (ReadFloats(j, v, 3, ctx, p)) out = {v[0], v[1], v[2]};
    }
    static json Dump(const Vector3& v) { return json::array({JsonFloat(v.x), JsonFloat(v.y), JsonFloat(v.z)}); }
};

template <>
struct FieldTraits<Color> {
    static std::string TypeName() { return "color [r, g, b] or [r, g, b, a]"; }
    static json Schema() { return NumbersSchema(3, 4); }
    static void Load(const json& j, Color& out, LoadContext& ctx, const std::string& p);
    static json Dump(const Color& c) {
        return json::array({JsonFloat(c.r), JsonFloat(c.g), JsonFloat(c.b), JsonFloat(c.a)});
    }
};

template <>
struct FieldTraits<Rect> {
    static std::string TypeName() { return "rect [x, y, width, height]"; }
    static json Schema() { return NumbersSchema(4, 4); }
    static void Load(const json& j, Rect& out, LoadContext& ctx, const std::string& p) {
        float v[4];
        if (ReadFloats(j, v, 4, ctx, p)) out = {v[0], v[1], v[2], v[3]};
    }
    static json Dump(const Rect& r) {
        return json::array({JsonFloat(r.x), JsonFloat(r.y), JsonFloat(r.width), JsonFloat(r.height)});
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string TypeName() {
        std::string s = "enum";
        const char* sep = " ";
        for (const auto& [value, name] : EnumInfo<E>::Values()) {
            s += sep;
            s += name;
            sep = " | ";
        }
        return s;
    }
    static void Load(const json& j, E& out, LoadContext& ctx, const std::string& p) {
        if (j.is_string()) {
            for (const auto& [value, name] : EnumInfo<E>::Values()) {
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
            }
            ctx.Error(p, "unknown value \"" + j.get<std::string>() + "\", expected " + TypeName().substr(5) +
                             DidYouMean(j.get<std::string>(), EnumValues()));
            return;
        }
        int32_t raw = 0;
        int64_t whole = 0;
        // Any whole number goes on, so that one out of range says so; a fraction is neither form.
        if (ReadWholeNumber(j, INT64_MIN, INT64_MAX, whole) != WholeNumber::NotWhole) {
            FieldTraits<int32_t>::Load(j, raw, ctx, p);
            out = static_cast<E>(raw);
            return;
        }
        ctx.Error(p, "expected a name or an integer, got " + DescribeJsonType(j));
    }
    static std::vector<std::string> EnumValues() {
        std::vector<std::string> names;
        for (const auto& [value, name] : EnumInfo<E>::Values()) {
            names.emplace_back(name);
        }
        return names;
    }
    static json Schema() {
        return {{"anyOf", json::array({{{"enum", EnumValues()}}, FieldTraits<int32_t>::Schema()})}};
    }
    static json Dump(E v) {
        for (const auto& [value, name] : EnumInfo<E>::Values()) {
            if (value == v) {
                return name;
            }
        }
        return static_cast<int32_t>(v);
    }
};

/// A scene object by name or path; null for none.
template <>
struct FieldTraits<Ref<SceneObject>> {
    static std::string TypeName() { return "scene object (name or path)"; }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, Ref<SceneObject>& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error(p, "expected an object name or path, got " + DescribeJsonType(j));
            return;
        }
        const std::string name = j.get<std::string>();
        ctx.Defer([&out, &ctx, name, p] {
            if (SceneObject* o = ctx.ResolveObject(name, p)) {
                out = o;
            }
        });
    }
    static json Dump(const Ref<SceneObject>& r) { return r ? json(r->GetPath()) : json(nullptr); }
};

/// A component by the name or path of its object (the first component of the field's type there).
template <class T>
struct FieldTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static std::string TypeName() { return "component (name or path of its object)"; }
    static json Schema() { return OrNullSchema(FieldTraits<std::string>::Schema()); }
    static void Load(const json& j, Ref<T>& out, LoadContext& ctx, const std::string& p) {
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        if (!j.is_string()) {
            ctx.Error(p, "expected an object name or path, got " + DescribeJsonType(j));
            return;
        }
        const std::string name = j.get<std::string>();
        ctx.Defer([&out, &ctx, name, p] {
            if (SceneObject* o = ctx.ResolveObject(name, p)) {
                if (T* c = o->GetComponent<T>()) {
                    out = c;
                } else {
                    ctx.Error(p, NoComponentText(name));
                }
            }
        });
    }
    static json Dump(const Ref<T>& r) { return r ? json(r->GetSceneObject().GetPath()) : json(nullptr); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static std::string TypeName() { return "array of " + FieldTraits<T>::TypeName(); }
    static json Schema() { return {{"type", "array"}, {"items", FieldTraits<T>::Schema()}}; }
    static void Load(const json& j, std::vector<T>& out, LoadContext& ctx, const std::string& p) {
        if (!j.is_array()) {
            ctx.Error(p, "expected an array, got " + DescribeJsonType(j));
            return;
        }
        out.clear();
        out.resize(j.size());  // sized first: deferred loads keep pointers to the elements
        for (size_t i = 0; i < j.size(); ++i) {
            FieldTraits<T>::Load(j[i], out[i], ctx, LoadContext::Child(p, i));
        }
    }
    static bool IsUnset(const std::vector<T>& v) { return v.empty(); }
    static json Dump(const std::vector<T>& v) {
        json a = json::array();
        for (const auto& e : v) {
            a.push_back(FieldTraits<T>::Dump(e));
        }
        return a;
    }
};

} // namespace platform
