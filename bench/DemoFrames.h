#pragma once
// Frames the demo level actually renders: the shipped scene run headless at its own 320 x 180, with its
// files (settings, captures) kept in a temporary folder. Shared by the benchmark programs.

#include <filesystem>
#include <vector>

#include "BenchSupport.h"
#include "app/AllTypes.h"
#include "platform/runtime/Image.h"

namespace benchsupport {

/// Runs the demo for `count` * `every` frames at 60 frames a second and keeps every `every`-th frame.
inline std::vector<platform::Image> DemoFrames(int count, int every) {
    const auto folder = std::filesystem::temp_directory_path() / "bench_demo_frames";
    std::filesystem::create_directories(folder);
    std::vector<platform::Image> frames;
    {
        platform::Registry registry;
        app::RegisterAllTypes(registry);
        platform::Engine engine;
        if (!LoadHeadless(engine, registry, folder, SourceScene("demo", "demo.json"))) {
            return frames;
        }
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
