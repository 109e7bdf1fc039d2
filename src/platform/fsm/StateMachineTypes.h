#pragma once
/// Registers the StateMachine component with its scene-file form (variables, states, actions,
/// transitions, the loader's checks and the dump) and the top-level "globalVariables" key.
/// The file form is documented in docs/state-machines.md.

namespace platform {

class Registry;

void RegisterStateMachineTypes(Registry& registry);

} // namespace platform
