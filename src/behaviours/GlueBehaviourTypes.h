#pragma once
/// Registers the behaviours that connect scenes to the music player and the share service.

namespace platform {
class Registry;
}

namespace game {

void RegisterGlueBehaviours(platform::Registry& registry);

} // namespace game
