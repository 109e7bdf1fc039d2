#pragma once
/// Reads scene files (JSON, comments allowed) into scenes, reporting every problem at once with its JSON
/// pointer. The format is documented in docs/scene-format.md.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Diagnostic.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Engine;
class Log;

struct SceneLoadResult {
    std::unique_ptr<Scene> scene;          ///< nullptr when there were errors (warnings alone still load)
    std::vector<Diagnostic> diagnostics;   ///< every error and warning found, in file order
    std::vector<std::string> files;        ///< the scene file (Load only) and every asset file it read
};

class SceneLoader {
public:
    /// Deepest nesting of objects through "children" (the loader descends recursively).
    static constexpr int32_t kMaxObjectDepth = 1000;

    /// Reads `path`. On success the engine's display and time settings take the file's values.
    static SceneLoadResult Load(Engine& engine, const Registry& registry, const std::string& path);
    /// Reads scene text; asset paths resolve inside `folder`; messages name `fileForMessages`.
    static SceneLoadResult LoadText(Engine& engine, const Registry& registry, const std::string& text,
                                    const std::string& fileForMessages, const std::string& folder);
    /// JSON Schema of the keys the loader reads itself: {"properties": {top-level key: schema}, "$defs":
    /// {"object", "prefabUse", "entry": schema}}; "objects" and "children" list entries (an object, or a prefab use
    /// when it has a "prefab" key). Objects refer to components as {"$ref": "#/$defs/component"}.
    static json CoreSchema();
    /// Installs a scene factory on the engine that loads files with this registry and logs problems
    /// (LogDiagnostics). `loaded`, when given, sees every result (the scene still in it) before the engine
    /// takes the scene.
    static void InstallSceneFactory(Engine& engine, const Registry& registry,
                                    std::function<void(const std::string& path, const SceneLoadResult&)> loaded = {});
    /// Writes each diagnostic to `log` as `FILE: /json/pointer: what is wrong`: errors as error lines,
    /// warnings as warning lines (so a warning never fails `run --strict`).
    static void LogDiagnostics(Log& log, const std::vector<Diagnostic>& diagnostics);

    /// Reads one object of the file form (or a prefab use) with its components and children below `parent`.
    /// An `instanceRoot` is a prefab's root object: made inactive before its components are added, it stays
    /// inactive (its own "active" value is left in PrefabLibrary::rootActive) and names resolve inside it.
    static SceneObject* LoadObject(const json& j, SceneObject* parent, Scene& scene, LoadContext& ctx,
                                   const std::string& pointer, int32_t depth, bool instanceRoot = false);
    /// Reads one of an object's own keys (name, tag, active, surviveSceneLoads, position, rotation, scale);
    /// false for any other key.
    static bool LoadObjectKey(const std::string& key, const json& value, SceneObject& o, bool& active,
                              LoadContext& ctx, const std::string& pointer);

private:
    static SceneLoadResult LoadParsed(Engine& engine, const Registry& registry, const std::string& text,
                                      const std::string& file, const std::string& folder);
};

} // namespace platform
