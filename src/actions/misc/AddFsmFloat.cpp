/*
 * Adds an amount to a float variable of a state machine found on another object, once or on every
 * update. The machine found is cached between steps.
 */
#include "actions/misc/AddFsmFloat.h"

namespace game {

void AddFsmFloat::Reset() {
    sceneNode = platform::OwnerOrObject::Specified();
    machineName = std::string();
    addValue = platform::FloatParameter();
    perSecond = false;
}

void AddFsmFloat::OnEnter() {
    DoAddFloat();
    if (!everyFrame) {
        Finish();
    }
}

void AddFsmFloat::OnUpdate() { DoAddFloat(); }

void AddFsmFloat::DoAddFloat() {
    if (addValue.IsUnset()) {
        return;
    }
    platform::SceneObject* go = Resolve(sceneNode);
    if (!go) {
        return;
    }
    // The lookup is repeated only when the resolved object changes.
    if (go != goLastFrame.Get()) {
        goLastFrame = go;
        cachedMachine = FindMachine(*go, machineName.GetValue());
    }
    platform::StateMachine* machine = cachedMachine.Get();
    if (!machine) {
        LogWarning("Could not find FSM: " + machineName.GetValue());
        return;
    }
    platform::Variable& variable = FindFloatVariable(*machine, variableName.GetValue());
    const float amount = addValue.GetValue();
    // With perSecond, an amount of 3 and a frame of 0.02 s add 0.06.
    variable.SetFloat(variable.GetFloat() + (perSecond ? amount * GetDeltaTime() : amount));
}

} // namespace game
