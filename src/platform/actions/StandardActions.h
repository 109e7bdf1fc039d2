#pragma once
/// The engine's standard state-machine actions, every group (docs/standard-actions.md).

namespace platform {

class Registry;

void RegisterStandardActions(Registry& registry);

} // namespace platform
