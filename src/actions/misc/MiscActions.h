#pragma once
/// Registers the variable, address and analytics actions for scene files.

namespace platform {
class Registry;
}

namespace game {

void RegisterMiscActions(platform::Registry& registry);

} // namespace game
