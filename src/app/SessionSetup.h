#pragma once
/// The engine set-up every front end shares (the command-line runner and the web page): the types, the
/// services, the first scene and the input script. What only one of them has (a window, the page's storage,
/// capture folders, the frame loop) stays with it; a new engine service is wired here, once.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>

#include "platform/data/SceneLoader.h"
#include "platform/math/TextFormat.h"
#include "platform/runtime/Log.h"

namespace platform {
class Engine;
class InputScript;
class Registry;
} // namespace platform

namespace app {

struct SessionOptions {
    float frameDelta = 1.0f / 60.0f;  ///< seconds each frame lasts until the front end sets another
    std::function<void(const platform::LogLine&)> logSink;  ///< where engine log lines go (set before any is logged)
    std::string outDir = ".";         ///< the folder of the files service (captures, saved files)
    /// Date stamps follow game time from this moment (none: the system clock).
    std::optional<platform::LocalDateTime> clockStart;
    std::optional<std::pair<int, int>> display;  ///< overrides the scene's display size, also over later loads
};

/// Registers every type in `registry` and wires `engine` to it: log sink, files, clock, key-value store
/// (read now, so a damaged settings file is reported up front), scene loads, the camera render pass and
/// analytics. Both must outlive the session.
void SetUpSession(platform::Engine& engine, platform::Registry& registry, const SessionOptions& options);

/// Loads the first scene. When it does not load, its problems go to `err`, one a line, and the result holds
/// no scene; otherwise its warnings are logged, like those of later scene loads, and the run goes on.
platform::SceneLoadResult LoadFirstScene(platform::Engine& engine, const platform::Registry& registry,
                                         const std::string& scene, std::ostream& err);

/// Reads the input script `file` into `script` and lets its `call` commands (Type.Operation) reach the
/// named object's component of that type. False after writing the problem to `err`.
bool LoadInputScript(platform::InputScript& script, const std::string& file, const platform::Registry& registry,
                     std::ostream& err);

} // namespace app
