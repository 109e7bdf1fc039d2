#pragma once
/// Base of the typed action parameters: a parameter holds a constant, is bound to a machine or global
/// variable, or is none. "Unset" is the none of a parameter that reset gave no value at all; both read as
/// the kind's default (0, false, "", the zero vector, no object).

#include <cstdint>
#include <string>

#include "platform/fsm/Variable.h"

namespace platform {

class Parameter {
public:
    enum class Mode : uint8_t { Unset, None, Constant, Variable };

    Mode GetMode() const { return mode_; }
    /// Neither a constant nor bound to a variable: counts as not set.
    bool IsNone() const { return mode_ == Mode::Unset || mode_ == Mode::None; }
    /// No value at all (the state of a parameter that reset leaves empty).
    bool IsUnset() const { return mode_ == Mode::Unset; }
    bool IsConstant() const { return mode_ == Mode::Constant; }
    bool IsBound() const { return mode_ == Mode::Variable; }
    /// The bound variable, or nullptr.
    Variable* GetVariable() const { return variable_; }
    /// Whether the binding is to a global variable.
    bool IsGlobalBinding() const { return global_; }

    /// Binds the parameter to `variable` (the caller checks that its kind fits); nullptr makes it none.
    /// The variable must outlive the parameter's use (machine and global variables are never removed).
    void Bind(Variable* variable, bool global = false) {
        variable_ = variable;
        global_ = variable && global;
        mode_ = variable ? Mode::Variable : Mode::None;
    }
    /// Makes the parameter none; a bound variable keeps its value.
    void SetNone() {
        variable_ = nullptr;
        global_ = false;
        mode_ = Mode::None;
    }

protected:
    Mode mode_ = Mode::Unset;
    Variable* variable_ = nullptr;
    bool global_ = false;
};

} // namespace platform
