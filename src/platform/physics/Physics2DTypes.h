#pragma once
/// Registers the 2D physics components and the "physics2d" scene setting for scene files.

#include <string>

namespace platform {

class LoadContext;
class Registry;

void RegisterPhysics2DTypes(Registry& registry);

/// Reports at `pointer` a name that is none of the scene's collision layers (the "physics2d" setting,
/// which is read before any object), with the nearest one. A scene without 2D physics knows "default" only.
void CheckLayerName(const std::string& name, LoadContext& ctx, const std::string& pointer);

} // namespace platform
