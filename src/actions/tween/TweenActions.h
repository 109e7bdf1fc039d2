#pragma once
/// Registers the tween actions (per-frame move and rotate steps, the tween control panel) for scene files.

namespace platform {
class Registry;
}

namespace game {

void RegisterTweenActions(platform::Registry& registry);

} // namespace game
