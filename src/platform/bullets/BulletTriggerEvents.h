#pragma once
/// Turns every <trigger>NAME</trigger> of a bullet pattern into the state-machine event NAME on this object,
/// so that a boss's machine can follow the phases of its pattern. List the names under the machine's
/// `events` so that `check` knows they can fire.

#include "platform/bullets/BulletTriggerEvent.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class BulletPatternManager;
class StateMachine;

class BulletTriggerEvents : public Behaviour {
public:
    Ref<BulletPatternManager> manager; ///< whose triggers are heard; none: the first one on this object
    Ref<StateMachine> target;          ///< the machine told; none: every machine on this object

    /// Hears triggers while enabled (subscribes here, as the manager may be set after loading).
    void OnEnable() override;
    void OnDisable() override;

    /// A manager's trigger event is heard now.
    bool IsSubscribed() const { return subscription_.IsActive(); }

private:
    void Send(const std::string& name);

    BulletTriggerEvent::Subscription subscription_;
};

} // namespace platform
