/*
 * Subscribes to a pattern manager's trigger event while enabled and passes each trigger name on as
 * an event, to the target machine if there is one, otherwise to each machine on the object.
 */
#include "platform/bullets/BulletTriggerEvents.h"

#include "platform/bullets/BulletPatternManager.h"
#include "platform/fsm/StateMachine.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void BulletTriggerEvents::OnEnable() {
    BulletPatternManager* heard = manager ? manager.Get() : GetSceneObject().GetComponent<BulletPatternManager>();
    if (!heard) {
        subscription_.Reset();
        return;
    }
    // The move assignment ends any earlier subscription, so enabling again does not deliver a
    // trigger twice.
    subscription_ = heard->GetTriggerEvent().Subscribe(*this, [this](SceneObject&, const std::string& name) {
        Send(name);
    });
}

void BulletTriggerEvents::OnDisable() { subscription_.Reset(); }

void BulletTriggerEvents::Send(const std::string& name) {
    if (StateMachine* machine = target.Get()) {
        machine->SendEvent(name);
        return;
    }
    for (StateMachine* machine : GetSceneObject().GetComponents<StateMachine>()) {
        machine->SendEvent(name);
    }
}

} // namespace platform
