#pragma once
/// A parameter naming any engine object (a scene object or a component); binds to object and
/// scene-object variables. Reads nullptr when none or when the object has been destroyed.

#include "platform/fsm/Parameter.h"

namespace platform {

class ObjectParameter : public Parameter {
public:
    ObjectParameter() = default;
    ObjectParameter(Object* o) { SetConstant(o); }

    Object* GetValue() const {
        if (mode_ == Mode::Variable) {
            return variable_->GetObject();
        }
        return mode_ == Mode::Constant ? value_.Get() : nullptr;
    }
    void SetConstant(Object* o) {
        value_ = o;
        variable_ = nullptr;
        global_ = false;
        mode_ = Mode::Constant;
    }
    void SetValue(Object* o) {
        if (mode_ == Mode::Variable) {
            variable_->SetObject(o);
        } else {
            SetConstant(o);
        }
    }
    static bool Accepts(VariableKind k) { return k == VariableKind::Object || k == VariableKind::SceneObject; }

private:
    Ref<Object> value_;
};

} // namespace platform
