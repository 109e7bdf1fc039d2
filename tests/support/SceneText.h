#pragma once
// Loading a scene written inline in a test, for the rigs of action, physics and camera tests: the problems
// as one `FILE: /json/pointer: what is wrong` line each, and a load that makes the scene current or says why not.

#include <gtest/gtest.h>

#include <string>

#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"

namespace testsupport {

/// Every diagnostic of a load, one line each.
inline std::string Problems(const platform::SceneLoadResult& r) {
    std::string all;
    for (const auto& d : r.diagnostics) {
        all += d.ToString() + "\n";
    }
    return all;
}

struct SceneTextOptions {
    std::string file = "scene.json";  ///< the name problems are reported under (the folder is ".")
    bool warningsFail = false;        ///< a warning fails the load too
};

/// Loads `text` and makes it the running scene; a failure carries the problems.
inline ::testing::AssertionResult LoadSceneText(platform::Engine& engine, const platform::Registry& registry,
                                                const std::string& text, const SceneTextOptions& options = {}) {
    platform::SceneLoadResult r = platform::SceneLoader::LoadText(engine, registry, text, options.file, ".");
    if (!r.scene || (options.warningsFail && !r.diagnostics.empty())) {
        return ::testing::AssertionFailure() << Problems(r);
    }
    engine.SetScene(std::move(r.scene));
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
