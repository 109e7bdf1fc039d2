#pragma once
/// The kinds of state-machine variables, as one table: a row per kind gives its name (as written in scene
/// files, and as messages show it), the C++ type of its value, its default, and its file form (`Json`, a
/// FieldTraits or a kind-specific reader and writer). Variable storage, the kind a value parameter binds to,
/// loading, dumping and every list of kinds in messages come from this table.
///
/// A new kind is two files: its enum value and row here (keep VariableKind and the rows in the same order,
/// and kVariableKindCount after the last), and its file form, which is FieldTraits of the value type when
/// that exists (data/FieldTraits.h), else a struct in fsm/VariableJson.cpp. docs/state-machines.md lists
/// the kinds for authors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/data/FieldTraitsFwd.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

enum class VariableKind : uint8_t { Float, Int, Bool, String, Vector2, Vector3, Color, Enum, Object, SceneObject };

/// The last kind plus one.
inline constexpr size_t kVariableKindCount = static_cast<size_t>(VariableKind::SceneObject) + 1;

/// File form of the object kinds: an object name or path, or null (defined in VariableJson.cpp).
template <class T>
struct ObjectVariableJson;

template <VariableKind K>
struct VariableKindTraits;

/// A row's value type, its file form (the value type's FieldTraits unless given) and its default (the
/// value-initialised one: 0, false, "", the zero vector, opaque black, no object).
template <class V, class J = FieldTraits<V>>
struct VariableKindRow {
    using Value = V;
    using Json = J;
    static Value Default() { return Value{}; }
};

template <>
struct VariableKindTraits<VariableKind::Float> : VariableKindRow<float> {
    static constexpr const char* kName = "float";
};
template <>
struct VariableKindTraits<VariableKind::Int> : VariableKindRow<int32_t> {
    static constexpr const char* kName = "int";
};
template <>
struct VariableKindTraits<VariableKind::Bool> : VariableKindRow<bool> {
    static constexpr const char* kName = "bool";
};
template <>
struct VariableKindTraits<VariableKind::String> : VariableKindRow<std::string> {
    static constexpr const char* kName = "string";
};
template <>
struct VariableKindTraits<VariableKind::Vector2> : VariableKindRow<Vector2> {
    static constexpr const char* kName = "vector2";
};
template <>
struct VariableKindTraits<VariableKind::Vector3> : VariableKindRow<Vector3> {
    static constexpr const char* kName = "vector3";
};
template <>
struct VariableKindTraits<VariableKind::Color> : VariableKindRow<Color> {
    static constexpr const char* kName = "color";
};
/// Any enumeration, stored as its 32-bit value; enum parameters also bind to int variables.
template <>
struct VariableKindTraits<VariableKind::Enum> : VariableKindRow<int32_t> {
    static constexpr const char* kName = "enum";
};
/// Any scene object or component.
template <>
struct VariableKindTraits<VariableKind::Object> : VariableKindRow<Ref<Object>, ObjectVariableJson<Object>> {
    static constexpr const char* kName = "object";
};
/// Scene objects only.
template <>
struct VariableKindTraits<VariableKind::SceneObject>
    : VariableKindRow<Ref<SceneObject>, ObjectVariableJson<SceneObject>> {
    static constexpr const char* kName = "sceneObject";
};

namespace fsmdetail {

template <size_t... I>
std::variant<typename VariableKindTraits<static_cast<VariableKind>(I)>::Value...> VariantOfKinds(
    std::index_sequence<I...>);

} // namespace fsmdetail

/// A variable's value: the alternative's index is its kind. Int and enum both hold an int32_t, so values
/// are reached by index, never by type. (A kind without a row stops the build here.)
using VariableValue = decltype(fsmdetail::VariantOfKinds(std::make_index_sequence<kVariableKindCount>{}));

/// Calls `f(std::integral_constant<VariableKind, K>{})` for the row K == kind: the one switch over kinds.
template <size_t I = 0, class F>
decltype(auto) VisitVariableKind(VariableKind kind, F&& f) {
    if constexpr (I + 1 < kVariableKindCount) {
        if (static_cast<size_t>(kind) != I) {
            return VisitVariableKind<I + 1>(kind, std::forward<F>(f));
        }
    }
    return f(std::integral_constant<VariableKind, static_cast<VariableKind>(I)>{});
}

/// The kind's name ("float", "sceneObject", ...).
const char* VariableKindName(VariableKind kind);
/// The kind a name denotes; false when the name is unknown.
bool ParseVariableKind(const std::string& name, VariableKind& out);
/// The names of the kinds `accepts` lets through (every kind when nullptr), in table order, joined by
/// `separator`: "float, int, ...", "object or sceneObject".
std::string VariableKindNames(const char* separator, bool (*accepts)(VariableKind) = nullptr);

/// The first kind whose value is a T (int32_t: Int), or kVariableKindCount when none is.
template <class T>
constexpr size_t FirstKindHolding() {
    size_t found = kVariableKindCount;
    [&]<size_t... I>(std::index_sequence<I...>) {
        (void)((std::is_same_v<T, typename VariableKindTraits<static_cast<VariableKind>(I)>::Value> ? (found = I, true)
                                                                                                   : false) ||
               ...);
    }(std::make_index_sequence<kVariableKindCount>{});
    return found;
}

} // namespace platform
