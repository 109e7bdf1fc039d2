#pragma once
// What the benchmark programs share: a shipped scene loaded headless, the counters they report, and blocks
// timed by hand where one iteration measures two sides in turn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Files.h"

namespace benchsupport {

/// A scene file under the source tree, e.g. SourceScene("level1", "level1.json").
inline std::filesystem::path SourceScene(const char* folder, const char* file) {
    return std::filesystem::path(SHMUP_SOURCE_DIR) / "scenes" / folder / file;
}

/// Loads `scene` into `engine` as the runner would, headless at 60 frames a second with the log silenced
/// and the scene's files (settings, captures) under `folder`; false when it does not load.
inline bool LoadHeadless(platform::Engine& engine, const platform::Registry& registry,
                         const std::filesystem::path& folder, const std::filesystem::path& scene) {
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);
    engine.GetLog().SetSink([](const platform::LogLine&) {});
    engine.GetServices().Set(std::make_unique<platform::Files>(folder.string()));
    platform::SceneLoader::InstallSceneFactory(engine, registry);
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, scene.string());
    if (!loaded.scene) {
        return false;
    }
    engine.SetScene(std::move(loaded.scene));
    return true;
}

/// A counter of the time per item, for iterations that each handle `items` of them.
inline benchmark::Counter TimePerItem(const benchmark::State& state, int64_t items) {
    return benchmark::Counter(static_cast<double>(state.iterations() * items),
                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

/// A counter of iterations per second (frames per second where an iteration is a frame).
inline benchmark::Counter IterationRate(const benchmark::State& state) {
    return benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

/// Wall-clock seconds of `count` calls of `step`.
template <class Step>
double TimeBlock(int count, Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        step();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace benchsupport
