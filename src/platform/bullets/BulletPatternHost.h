#pragma once
/// What a BulletPatternRunner asks of whoever moves the bullets: the aim direction of the bullet that runs,
/// rank and random numbers, and what to do on fire, vanish and trigger.

#include <memory>
#include <string>

#include "platform/bullets/BulletExpression.h"

namespace platform {

class BulletPatternRunner;

class BulletPatternHost : public BulletRandomSource {
public:
    /// Pattern direction from the running bullet to the target.
    virtual float GetAimDirection() = 0;
    /// Difficulty in [0, 1] ($rank).
    virtual float GetRank() = 0;
    /// Speed of a fired bullet that states none.
    virtual float GetDefaultSpeed() { return 1.0f; }
    /// A new bullet leaves the running one; `program` is null for a bullet without actions.
    virtual void Fire(float direction, float speed, std::unique_ptr<BulletPatternRunner> program) = 0;
    /// The running bullet asked to vanish; it still finishes its turn.
    virtual void Vanish() = 0;
    /// A <trigger> of the running bullet.
    virtual void Trigger(const std::string& name) = 0;
};

} // namespace platform
