#pragma once
// Frames the demo level actually renders: the shipped scene run headless at its own 320 x 180, with its
// files (settings, captures) kept in a temporary folder. Shared by the benchmark programs.

#include <filesystem>
#include <memory>
#include <vector>

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Image.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Files.h"

namespace benchsupport {

inline std::filesystem::path DemoScene() {
    return std::filesystem::path(SHMUP_SOURCE_DIR) / "scenes" / "demo" / "demo.json";
}

/// Runs the demo for `count` * `every` frames at 60 frames a second and keeps every `every`-th frame.
inline std::vector<platform::Image> DemoFrames(int count, int every) {
    const auto folder = std::filesystem::temp_directory_path() / "bench_demo_frames";
    std::filesystem::create_directories(folder);
    std::vector<platform::Image> frames;
    {
        platform::Registry registry;
        app::RegisterAllTypes(registry);
        platform::Engine engine;
        engine.GetTime().SetFrameDelta(1.0f / 60.0f);
        engine.GetLog().SetSink([](const platform::LogLine&) {});
        engine.GetServices().Set(std::make_unique<platform::Files>(folder.string()));
        platform::SceneLoader::InstallSceneFactory(engine, registry);
        platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, DemoScene().string());
        if (!loaded.scene) {
            return frames;
        }
        engine.SetScene(std::move(loaded.scene));
        for (int i = 1; i <= count * every; ++i) {
            engine.RunFrame();
            if (i % every == 0) {
                frames.push_back(engine.GetFrameImage());
            }
        }
        engine.Shutdown();
    }
    std::filesystem::remove_all(folder);
    return frames;
}

} // namespace benchsupport
