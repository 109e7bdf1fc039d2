#pragma once
/// Registers the share service's scene types.

namespace platform {

class Registry;

void RegisterShareTypes(Registry& registry);

} // namespace platform
