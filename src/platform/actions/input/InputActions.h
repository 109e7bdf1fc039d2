#pragma once
/// Registers the input group: the scene files' "input" map and the actions that read it (GetButtonDown,
/// GetButtonUp, GetButton, GetAxis, GetAxis2D, GetPointer).

namespace platform {

class Registry;

void RegisterInputActions(Registry& registry);

} // namespace platform
