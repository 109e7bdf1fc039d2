#pragma once
/// Adds an amount to a float variable of another state machine (found through the object that carries it
/// and optionally its name): once at state entry, or every frame, optionally as a rate per second.

#include "platform/fsm/Action.h"
#include "platform/fsm/StateMachine.h"

namespace game {

class AddFsmFloat : public platform::Action {
public:
    platform::OwnerOrObject sceneNode;
    platform::StringParameter machineName;
    platform::StringParameter variableName;
    platform::FloatParameter addValue;
    bool everyFrame = false;
    bool perSecond = false;

    /// Kept across entries: the object of the last addition and the machine found on it.
    platform::Ref<platform::SceneObject> goLastFrame;
    platform::Ref<platform::StateMachine> cachedMachine;

    void Reset() override;
    void OnEnter() override;
    void OnUpdate() override;

    void DoAddFloat();
};

} // namespace game
