// Scene files: any text is either refused with at least one "FILE: /json/pointer: problem" diagnostic, or
// loads, runs kFrames headless frames and dumps its state without failing. Asset paths resolve inside the
// demo level's folder, so inputs can name its textures, music, patterns and scenes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneDump.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"
#include "platform/services/KeyValueStore.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/UrlOpener.h"

#ifndef SHMUP_FUZZ_ASSETS
#define SHMUP_FUZZ_ASSETS "scenes/demo"
#endif

namespace {

constexpr int kFrames = 5;
// Screens beyond this many pixels are shrunk: they are valid, but make every run slow.
constexpr int64_t kMaxScreenPixels = 640 * 360;

class NoOpener : public platform::UrlOpener {
public:
    bool Open(const std::string&) override { return true; }
};

const platform::Registry& TheRegistry() {
    static const platform::Registry* registry = [] {
        auto* r = new platform::Registry;
        app::RegisterAllTypes(*r);
        return r;
    }();
    return *registry;
}

std::string AssetFolder() {
    const char* env = std::getenv("SHMUP_FUZZ_ASSETS");
    return env && *env ? env : SHMUP_FUZZ_ASSETS;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    static const std::filesystem::path out = fuzzsupport::Scratch() / "out";
    std::filesystem::create_directories(out);

    platform::Engine engine;
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);
    engine.GetServices().Set<platform::Clock>(platform::Clock::Fixed({2017, 12, 18, 0, 39, 12}));
    engine.GetServices().Set(std::make_unique<platform::Files>(out.string()));
    engine.GetServices().Set(std::make_unique<platform::KeyValueStore>((out / "settings.txt").string()));
    engine.GetServices().Set<platform::Analytics>(
        std::make_unique<platform::LocalAnalytics>((out / "analytics.jsonl").string()));
    engine.GetServices().Set<platform::UrlOpener>(std::make_unique<NoOpener>());
    platform::SceneLoader::InstallSceneFactory(engine, TheRegistry());

    platform::SceneLoadResult loaded =
        platform::SceneLoader::LoadText(engine, TheRegistry(), text, "fuzz.json", AssetFolder());
    if (!loaded.scene) {
        if (loaded.diagnostics.empty()) {
            fuzzsupport::Fail("a refused scene without a diagnostic");
        }
        for (const auto& d : loaded.diagnostics) {
            if (d.file != "fuzz.json" || d.message.empty() || (!d.pointer.empty() && d.pointer[0] != '/')) {
                fuzzsupport::Fail("a malformed diagnostic: " + d.ToString());
            }
        }
        return 0;
    }
    platform::Display& display = engine.GetDisplay();
    if (int64_t{display.GetWidth()} * display.GetHeight() > kMaxScreenPixels) {
        display.SetSize(std::min(display.GetWidth(), 640), std::min(display.GetHeight(), 360));
    }
    engine.SetScene(std::move(loaded.scene));
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.RunFrame();
    }
    engine.Shutdown();
    // As the runner writes it: bytes that are not UTF-8 show as U+FFFD.
    const std::string dump = platform::SceneDump::Dump(engine, TheRegistry())
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (dump.empty()) {
        fuzzsupport::Fail("an empty dump");
    }
    fuzzsupport::Empty(out);
    return 0;
}
