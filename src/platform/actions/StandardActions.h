#pragma once
/// The engine's standard state-machine actions, one group per subfolder, each with its own
/// Register<Group>Actions function; RegisterStandardActions registers every group but spawning, whose
/// actions app/AllTypes.cpp registers with the spawning types (docs/standard-actions.md).

namespace platform {

class Registry;

void RegisterStandardActions(Registry& registry);

} // namespace platform
