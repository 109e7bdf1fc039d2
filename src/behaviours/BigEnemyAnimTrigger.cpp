/*
 * Flips an animator on each bullet-pattern trigger. Start looks for a manager once, so one that
 * becomes active later is not heard.
 */
#include "behaviours/BigEnemyAnimTrigger.h"

#include "platform/bullets/BulletPatternManager.h"
#include "platform/scene/Scene.h"

namespace game {

void BigEnemyAnimTrigger::Start() {
    auto* manager = GetScene().FindFirstActive<platform::BulletPatternManager>();
    if (!manager) {
        return;
    }
    subscription_ = manager->GetTriggerEvent().Subscribe(
        *this, [this](platform::SceneObject&, const std::string&) { OnTrigger(); });
}

void BigEnemyAnimTrigger::OnDestroy() {
    subscription_.Reset();
}

void BigEnemyAnimTrigger::OnTrigger() {
    if (platform::Animator* animator = Animator.Get()) {
        // Two triggers cancel out: an enabled animator goes off, then on again.
        animator->SetEnabled(!animator->IsEnabled());
    }
}

} // namespace game
