#pragma once
/// Switches an animator on and off on every trigger of the scene's bullet patterns: each trigger, of any
/// name and from any bullet, flips the animator's enabled flag.

#include "platform/bullets/BulletTriggerEvent.h"
#include "platform/render/Animator.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace game {

class BigEnemyAnimTrigger : public platform::Behaviour {
public:
    platform::Ref<platform::Animator> Animator; ///< the animator the triggers switch

    /// Subscribes to the first active bullet-pattern manager of the scene; none: nothing is subscribed.
    void Start() override;
    void OnDestroy() override;

    /// The subscription is live (a manager was found and still exists).
    bool IsSubscribed() const { return subscription_.IsActive(); }

private:
    void OnTrigger();

    // Ends with this behaviour, so a later trigger never reaches it.
    platform::BulletTriggerEvent::Subscription subscription_;
};

} // namespace game
