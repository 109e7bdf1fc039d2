#pragma once
/// Typed parameters of plain values (float, int, bool, string, vectors, colour, enumerations), and the
/// variable parameters that actions write their results into.
///
/// Reading: the constant, the bound variable's current value, or the kind's default when none.
/// SetConstant replaces the parameter by a constant: a binding is dropped and the variable keeps its value.
/// SetValue writes through a binding (every reader sees it at once) and otherwise stores a constant.

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/fsm/Parameter.h"

namespace platform {

template <class T>
class ValueParameter : public Parameter {
public:
    using ValueType = T;

    ValueParameter() = default;
    ValueParameter(T value) : value_(std::move(value)) { mode_ = Mode::Constant; }
    ValueParameter& operator=(T value) {
        SetConstant(std::move(value));
        return *this;
    }

    /// The current value (the default of T when none).
    T GetValue() const {
        if (mode_ == Mode::Variable) {
            return Read(*variable_);
        }
        return mode_ == Mode::Constant ? value_ : T{};
    }
    /// Replaces the parameter by a constant (drops a binding, leaves the variable as it was).
    void SetConstant(T value) {
        value_ = std::move(value);
        variable_ = nullptr;
        global_ = false;
        mode_ = Mode::Constant;
    }
    /// Writes into the bound variable; without a binding the value becomes the constant.
    void SetValue(const T& value) {
        if (mode_ == Mode::Variable) {
            Write(*variable_, value);
        } else {
            SetConstant(value);
        }
    }
    /// The constant held (meaningful only when IsConstant()).
    const T& GetConstant() const { return value_; }

    /// Whether a variable of `kind` can be bound to this parameter: the kind holding a T, and for
    /// enumerations the enum and int kinds.
    static bool Accepts(VariableKind kind) {
        if constexpr (std::is_enum_v<T>) {
            return kind == VariableKind::Enum || kind == VariableKind::Int;
        } else {
            return kind == KindOf();
        }
    }
    static constexpr VariableKind KindOf() {
        if constexpr (std::is_enum_v<T>) {
            return VariableKind::Enum;
        } else {
            static_assert(FirstKindHolding<T>() < kVariableKindCount,
                          "no variable kind holds this parameter type (add a row to fsm/VariableKinds.h)");
            return static_cast<VariableKind>(FirstKindHolding<T>());
        }
    }

protected:
    static T Read(const Variable& v) {
        if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(v.GetInt());
        } else {
            return v.template Get<KindOf()>();
        }
    }
    static void Write(Variable& v, const T& value) {
        if constexpr (std::is_enum_v<T>) {
            v.SetInt(static_cast<int32_t>(value));
        } else {
            v.template Set<KindOf()>(value);
        }
    }

    T value_{};
};

/// A parameter that only names a variable to write a result into: scene files must bind it; SetValue on an
/// unbound one does nothing.
template <class T>
class VariableParameter : public ValueParameter<T> {
public:
    void SetValue(const T& value) {
        if (this->mode_ == Parameter::Mode::Variable) {
            ValueParameter<T>::Write(*this->variable_, value);
        }
    }
};

using FloatParameter = ValueParameter<float>;
using IntParameter = ValueParameter<int32_t>;
using BoolParameter = ValueParameter<bool>;
using StringParameter = ValueParameter<std::string>;
using Vector2Parameter = ValueParameter<Vector2>;
using Vector3Parameter = ValueParameter<Vector3>;
using ColorParameter = ValueParameter<Color>;
template <class E>
using EnumParameter = ValueParameter<E>;

using FloatVariableParameter = VariableParameter<float>;
using IntVariableParameter = VariableParameter<int32_t>;
using BoolVariableParameter = VariableParameter<bool>;
using StringVariableParameter = VariableParameter<std::string>;
using Vector2VariableParameter = VariableParameter<Vector2>;
using Vector3VariableParameter = VariableParameter<Vector3>;
using ColorVariableParameter = VariableParameter<Color>;
template <class E>
using EnumVariableParameter = VariableParameter<E>;

} // namespace platform
