#pragma once
/// The state of a running engine as JSON: every object with its world and local transform, every component
/// with its fields by their code names, and the log lines. Floats are written in their shortest exact form.

#include <nlohmann/json.hpp>

#include "platform/scene/SceneFwd.h"

namespace platform {

class Engine;
class Registry;

class SceneDump {
public:
    static nlohmann::json Dump(Engine& engine, const Registry& registry);
    static nlohmann::json DumpObject(const SceneObject& object, const Registry& registry);
};

} // namespace platform
