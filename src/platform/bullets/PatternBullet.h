#pragma once
/// A bullet of a running pattern: the scene object a BulletPatternManager places for each fired bullet
/// carries one, with its motion and its own actions. The manager moves it; other behaviours (collision,
/// effects) may read it or destroy its object, which removes the bullet from the pattern. A vanished bullet's
/// object goes inactive and is reused for a later fire, so a reference to it may come back to life.

#include <memory>

#include "platform/bullets/BulletMotion.h"
#include "platform/bullets/BulletPatternRunner.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace platform {

class BulletPatternManager;

class PatternBullet : public Behaviour {
public:
    /// Direction, speed and acceleration in pattern units (see BulletMotion).
    const BulletMotion& GetMotion() const { return motion_; }
    /// World units per turn the bullet moves now.
    Vector2 GetWorldStep() const;
    BulletPatternManager* GetManager() const;
    /// The bullet's actions ran to their end (it keeps flying).
    bool IsFinished() const { return !runner_ || runner_->IsFinished(); }

private:
    friend class BulletPatternManager;
    BulletMotion motion_;
    std::unique_ptr<BulletPatternRunner> runner_;
    Ref<BulletPatternManager> manager_;
    const BulletPatternManager* owner_ = nullptr;  // compared only, never followed: also while its manager goes
    float scale_ = 1.0f;
    bool vanished_ = false;
};

} // namespace platform
