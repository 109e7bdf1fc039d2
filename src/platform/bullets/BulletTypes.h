#pragma once
/// Registers the bullet-pattern component types (BulletPatternManager, PatternBullet) for scene files.

namespace platform {

class Registry;

void RegisterBulletTypes(Registry& registry);

} // namespace platform
