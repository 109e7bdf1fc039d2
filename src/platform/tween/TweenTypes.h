#pragma once
/// Registers the tween package's scene-file types (the "Tween" component).

namespace platform {

class Registry;

void RegisterTweenTypes(Registry& registry);

} // namespace platform
