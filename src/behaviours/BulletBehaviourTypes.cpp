/*
 * Registers BigEnemyAnimTrigger with its animator reference and a computed value that shows
 * whether it is listening.
 */
#include "behaviours/BulletBehaviourTypes.h"

#include "behaviours/BigEnemyAnimTrigger.h"
#include "platform/data/Registry.h"

namespace game {

void RegisterBulletBehaviours(platform::Registry& registry) {
    // The subscription member is private, so "subscribed" is worked out through IsSubscribed
    // instead of a member pointer.
    platform::RegisterComponent<BigEnemyAnimTrigger>(registry, "BigEnemyAnimTrigger")
        .Category("Behaviours")
        .Description("Flips the enabled flag of its animator on every trigger of the scene's bullet patterns.")
        .Field("Animator", &BigEnemyAnimTrigger::Animator, "The animator the bullet-pattern triggers switch.")
        .Property<bool>(
            "subscribed", [](const BigEnemyAnimTrigger& b) { return b.IsSubscribed(); }, nullptr);
}

} // namespace game
