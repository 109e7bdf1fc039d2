#pragma once
/// Parameters naming engine objects: ObjectParameter (any scene object or component; binds to object and
/// scene-object variables) and SceneObjectParameter (a scene object; binds to scene-object variables, and
/// to object variables read as their scene object). They read nullptr when none or once the object has
/// been destroyed. ObjectVariableParameter and SceneObjectVariableParameter only name a variable that an
/// action writes an object into.

#include <type_traits>

#include "platform/fsm/Parameter.h"

namespace platform {

template <class T>
class ReferenceParameter : public Parameter {
    static_assert(std::is_same_v<T, Object> || std::is_same_v<T, SceneObject>);

public:
    ReferenceParameter() = default;
    ReferenceParameter(T* o) { SetConstant(o); }

    T* GetValue() const {
        if (mode_ == Mode::Variable) {
            if constexpr (std::is_same_v<T, Object>) {
                return variable_->GetObject();
            } else {
                return variable_->GetSceneObject();
            }
        }
        return mode_ == Mode::Constant ? value_.Get() : nullptr;
    }
    /// Replaces the parameter by a constant (drops a binding, leaves the variable as it was).
    void SetConstant(T* o) {
        value_ = o;
        variable_ = nullptr;
        global_ = false;
        mode_ = Mode::Constant;
    }
    /// Writes into the bound variable; without a binding the object becomes the constant.
    void SetValue(T* o) {
        if (mode_ != Mode::Variable) {
            SetConstant(o);
        } else if constexpr (std::is_same_v<T, Object>) {
            variable_->SetObject(o);
        } else {
            variable_->SetSceneObject(o);
        }
    }
    static bool Accepts(VariableKind k) { return k == VariableKind::Object || k == VariableKind::SceneObject; }

private:
    Ref<T> value_;
};

/// A parameter that only names an object or scene-object variable to write into: scene files must bind it
/// (a constant object would be a result nobody reads); SetValue on an unbound one does nothing.
template <class T>
class ReferenceVariableParameter : public ReferenceParameter<T> {
public:
    void SetValue(T* o) {
        if (this->mode_ == Parameter::Mode::Variable) {
            ReferenceParameter<T>::SetValue(o);
        }
    }
};

using ObjectParameter = ReferenceParameter<Object>;
using SceneObjectParameter = ReferenceParameter<SceneObject>;
using ObjectVariableParameter = ReferenceVariableParameter<Object>;
using SceneObjectVariableParameter = ReferenceVariableParameter<SceneObject>;

} // namespace platform
