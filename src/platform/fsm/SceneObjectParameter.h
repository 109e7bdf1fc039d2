#pragma once
/// A parameter naming a scene object; binds to scene-object variables (and object variables, read as
/// their scene object). Reads nullptr when none or when the object has been destroyed.

#include "platform/fsm/Parameter.h"

namespace platform {

class SceneObjectParameter : public Parameter {
public:
    SceneObjectParameter() = default;
    SceneObjectParameter(SceneObject* o) { SetConstant(o); }

    SceneObject* GetValue() const {
        if (mode_ == Mode::Variable) {
            return variable_->GetSceneObject();
        }
        return mode_ == Mode::Constant ? value_.Get() : nullptr;
    }
    void SetConstant(SceneObject* o) {
        value_ = o;
        variable_ = nullptr;
        global_ = false;
        mode_ = Mode::Constant;
    }
    void SetValue(SceneObject* o) {
        if (mode_ == Mode::Variable) {
            variable_->SetSceneObject(o);
        } else {
            SetConstant(o);
        }
    }
    static bool Accepts(VariableKind k) { return k == VariableKind::SceneObject || k == VariableKind::Object; }

private:
    Ref<SceneObject> value_;
};

} // namespace platform
