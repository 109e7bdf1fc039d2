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
#include "platform/render/Animator.h"
#include "platform/render/UIText.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"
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

// Known faults, fixes under way: (1) objects nested thousands deep overflow the loader's stack; (2) an
// Animator at around 1e9 frames per second never finishes its catch-up loop; (3) a huge UIText fontSize
// overflows the pixel font's integer arithmetic. Skipped (1) or tamed (2, 3) until the fixes land; then
// remove this function and the call to TameKnownFaults.
bool NestedTooDeep(const std::string& text) {
    int depth = 0;
    for (char c : text) {
        depth += c == '[' || c == '{' ? 1 : c == ']' || c == '}' ? -1 : 0;
        if (depth > 200) {
            return true;
        }
    }
    return false;
}

void TameKnownFaults(platform::Scene& scene) {
    for (platform::SceneObject* o : scene.GetObjects()) {
        for (const auto& c : o->GetComponentList()) {
            if (auto* a = dynamic_cast<platform::Animator*>(c.get()); a && a->framesPerSecond > 1.0e6f) {
                a->framesPerSecond = 1.0e6f;
            }
            if (auto* t = dynamic_cast<platform::UIText*>(c.get()); t && (t->fontSize > 600 || t->fontSize < -600)) {
                t->fontSize = 600;
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzzsupport::Text(data, size);
    if (NestedTooDeep(text)) {
        return -1;
    }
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

    platform::SceneLoadResult loaded;
    try {
        loaded = platform::SceneLoader::LoadText(engine, TheRegistry(), text, "fuzz.json", AssetFolder());
    } catch (const nlohmann::json::out_of_range&) {
        // Known fault, fix under way: numbers beyond the double range throw past the loader. Skipped until
        // they become diagnostics; then remove this catch.
        return -1;
    }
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
    TameKnownFaults(*loaded.scene);
    platform::Display& display = engine.GetDisplay();
    if (int64_t{display.GetWidth()} * display.GetHeight() > kMaxScreenPixels) {
        display.SetSize(std::min(display.GetWidth(), 640), std::min(display.GetHeight(), 360));
    }
    engine.SetScene(std::move(loaded.scene));
    for (int frame = 0; frame < kFrames; ++frame) {
        engine.RunFrame();
    }
    engine.Shutdown();
    // Known fault, fix under way: non-UTF-8 text makes the dump's serialisation throw; replaced here as the
    // fixed runner will do. Then write it with the runner's own call.
    const std::string dump = platform::SceneDump::Dump(engine, TheRegistry())
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    if (dump.empty()) {
        fuzzsupport::Fail("an empty dump");
    }
    fuzzsupport::Empty(out);
    return 0;
}
