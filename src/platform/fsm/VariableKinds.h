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

template <>
struct VariableKindTraits<VariableKind::Float> {
    static constexpr const char* kName = "float";
    using Value = float;
    static Value Default() { return 0.0f; }
    using Json = FieldTraits<float>;
};

template <>
struct VariableKindTraits<VariableKind::Int> {
    static constexpr const char* kName = "int";
    using Value = int32_t;
    static Value Default() { return 0; }
    using Json = FieldTraits<int32_t>;
};

template <>
struct VariableKindTraits<VariableKind::Bool> {
    static constexpr const char* kName = "bool";
    using Value = bool;
    static Value Default() { return false; }
    using Json = FieldTraits<bool>;
};

template <>
struct VariableKindTraits<VariableKind::String> {
    static constexpr const char* kName = "string";
    using Value = std::string;
    static Value Default() { return {}; }
    using Json = FieldTraits<std::string>;
};

template <>
struct VariableKindTraits<VariableKind::Vector2> {
    static constexpr const char* kName = "vector2";
    using Value = Vector2;
    static Value Default() { return {}; }
    using Json = FieldTraits<Vector2>;
};

template <>
struct VariableKindTraits<VariableKind::Vector3> {
    static constexpr const char* kName = "vector3";
    using Value = Vector3;
    static Value Default() { return {}; }
    using Json = FieldTraits<Vector3>;
};

template <>
struct VariableKindTraits<VariableKind::Color> {
    static constexpr const char* kName = "color";
    using Value = Color;
    static Value Default() { return {}; }  // opaque black
    using Json = FieldTraits<Color>;
};

/// Any enumeration, stored as its 32-bit value; enum parameters also bind to int variables.
template <>
struct VariableKindTraits<VariableKind::Enum> {
    static constexpr const char* kName = "enum";
    using Value = int32_t;
    static Value Default() { return 0; }
    using Json = FieldTraits<int32_t>;
};

/// Any scene object or component.
template <>
struct VariableKindTraits<VariableKind::Object> {
    static constexpr const char* kName = "object";
    using Value = Ref<Object>;
    static Value Default() { return {}; }
    using Json = ObjectVariableJson<Object>;
};

/// Scene objects only.
template <>
struct VariableKindTraits<VariableKind::SceneObject> {
    static constexpr const char* kName = "sceneObject";
    using Value = Ref<SceneObject>;
    static Value Default() { return {}; }
    using Json = ObjectVariableJson<SceneObject>;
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
