#pragma once
/// Registers the behaviours that listen to bullet patterns (BigEnemyAnimTrigger) for scene files.

namespace platform {
class Registry;
}

namespace game {

void RegisterBulletBehaviours(platform::Registry& registry);

} // namespace game
