/*
 * Works out the bullet's step from its motion and scale, and looks up its manager.
 */
#include "platform/bullets/PatternBullet.h"

#include "platform/bullets/BulletPatternManager.h"

namespace platform {

Vector2 PatternBullet::GetWorldStep() const {
    return motion_.WorldStep(scale_);
}

BulletPatternManager* PatternBullet::GetManager() const {
    return manager_.Get();
}

} // namespace platform
