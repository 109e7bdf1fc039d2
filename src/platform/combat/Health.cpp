/*
 * Filters trigger overlaps by layer and turns them into hits. A hit that counts lowers the points,
 * starts the invulnerable time, plays one clip, then tells the behaviours and after them the state
 * machines. Those hooks run inside TakeDamage, so code after that call must allow for objects they
 * destroyed.
 */
#include "platform/combat/Health.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/SoundEffects.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/bullets/PatternBullet.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"

namespace platform {

bool Health::IsInvulnerable() const { return GetEngine().GetTime().GetTime() < invulnerableUntil_; }

bool Health::TakeDamage(int32_t damage) {
    if (damage <= 0 || IsDead() || IsInvulnerable()) {
        return false;
    }
    // Stops at 0: 2 points and a damage of 5 leave 0, not -3.
    hitPoints = std::max(0, hitPoints - damage);
    // The field can be changed after loading, so a negative or non-finite value counts as 0 here;
    // an infinite one would block hits for good.
    const float seconds = std::isfinite(invulnerableSeconds) ? std::max(0.0f, invulnerableSeconds) : 0.0f;
    // Set before Tell, so a hook that deals damage to this object again is refused while the time
    // runs.
    invulnerableUntil_ = GetEngine().GetTime().GetTime() + seconds;
    const bool died = IsDead();
    PlayClip(died ? onDiedClip : onDamagedClip);
    Tell(died ? kDiedEvent : kDamagedEvent, damage);
    return true;
}

void Health::OnTriggerEnter2D(const Collision2D& overlap) {
    const Collider2D* other = overlap.otherCollider;
    if (!other || std::find(damageLayers.begin(), damageLayers.end(), other->layer) == damageLayers.end()) {
        return;
    }
    // Looked up before the hit: a hook may destroy the hitter.
    auto* bullet = overlap.otherObject ? overlap.otherObject->GetComponent<PatternBullet>() : nullptr;
    // A hit that does not count leaves the bullet flying.
    if (!TakeDamage(damagePerHit)) {
        return;
    }
    if (bullet && !bullet->IsDestroyed()) {
        if (BulletPatternManager* manager = bullet->GetManager()) {
            manager->ReleaseBullet(*bullet);
        }
    }
}

void Health::Tell(const std::string& event, int32_t damage) {
    // Behaviours first, each told of the hit and then of the death; hooks may add or destroy components.
    SceneObject& self = GetSceneObject();
    const auto& list = self.GetComponentList();
    // A separate list, because hooks may change the component list while it is being walked.
    std::vector<Behaviour*> told;
    for (const auto& c : list) {
        if (auto* b = c->AsBehaviour(); b && b != this) {
            told.push_back(b);
        }
    }
    // Read before the hooks run, so a hook that restores hit points in OnDamaged does not cancel
    // OnDied.
    const bool died = IsDead();
    for (Behaviour* b : told) {
        // Tested right before each call, since an earlier hook may have destroyed or disabled this
        // one.
        if (!b->IsDestroyed() && b->IsActiveAndEnabled()) {
            b->OnDamaged(*this, damage);
        }
    }
    if (died) {
        for (Behaviour* b : told) {
            if (!b->IsDestroyed() && b->IsActiveAndEnabled()) {
                b->OnDied(*this);
            }
        }
    }
    for (StateMachine* machine : self.GetComponents<StateMachine>()) {
        machine->SendEvent(event);
    }
}

void Health::PlayClip(const std::shared_ptr<SoundClip>& clip) {
    if (clip) {
        SoundEffects::Of(GetEngine()).Play(clip, 1.0f, GetTransform().GetPosition());
    }
}

} // namespace platform
