#pragma once
/// The parameter types of each variable kind, derived from the kind table (fsm/VariableKinds.h): `In` reads
/// a value (a constant or a bound variable), `Out` names the variable an action writes. The per-kind
/// actions (SetFloat, FloatCompare, ...) are generated from these, so a new kind whose value type has a
/// file form gets them without further code. Enum variables have no parameters of their own here: their
/// values are named by the enumeration of the action that owns them.

#include <type_traits>

#include "platform/fsm/ParameterTypes.h"
#include "platform/fsm/VariableKinds.h"

namespace platform::stdactions {

template <VariableKind K>
struct KindParameters {
    using Value = typename VariableKindTraits<K>::Value;
    /// Kinds whose value type no earlier kind holds (not enum, which shares int32_t with int).
    static constexpr bool kHasParameters = FirstKindHolding<Value>() == static_cast<size_t>(K);
    using In = ValueParameter<Value>;
    using Out = VariableParameter<Value>;
    static Value Read(const In& p) { return p.GetValue(); }
    static void Write(Out& p, const Value& v) { p.SetValue(v); }
};

template <class T>
struct ReferenceKindParameters {
    static constexpr bool kHasParameters = true;
    using Value = T*;
    using In = ReferenceParameter<T>;
    using Out = ReferenceVariableParameter<T>;
    static Value Read(const In& p) { return p.GetValue(); }
    static void Write(Out& p, Value v) { p.SetValue(v); }
};

template <>
struct KindParameters<VariableKind::Object> : ReferenceKindParameters<Object> {};
template <>
struct KindParameters<VariableKind::SceneObject> : ReferenceKindParameters<SceneObject> {};

/// Numbers: the kinds that add, multiply, clamp, draw random values and compare by order.
template <VariableKind K>
inline constexpr bool kIsNumberKind = KindParameters<K>::kHasParameters &&
                                      std::is_arithmetic_v<typename KindParameters<K>::Value> &&
                                      !std::is_same_v<typename KindParameters<K>::Value, bool>;

} // namespace platform::stdactions
