#pragma once
/// The scene file's top-level "input" key: reads an input map (docs/input.md) into the scene's
/// SceneInputMap, which the engine installs when the scene becomes current. Every problem is reported with
/// its pointer.

#include <string>

#include "platform/data/LoadContext.h"
#include "platform/runtime/InputBindings.h"

namespace platform {

void LoadInputMapSetting(const json& j, Scene& scene, LoadContext& ctx, const std::string& pointer);

/// The map that names in `scene`'s actions are checked against: the scene's own, else the defaults
/// (`own` says which).
const InputBindings& BindingsForCheck(const Scene& scene, bool& own);

} // namespace platform
