#pragma once
// An engine with every type registered, a fixed clock (18 December 2017, 00:39:12), files under a temporary
// capture root and settings in a temporary file, for scenario tests that drive frames with scripted keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Clock.h"
#include "platform/services/Files.h"
#include "platform/services/KeyValueStore.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes(registry);
        engine = std::make_unique<platform::Engine>();
        engine->GetServices().Set<platform::Clock>(platform::Clock::Fixed({2017, 12, 18, 0, 39, 12}));
        engine->GetServices().Set(std::make_unique<platform::Files>(Root()));
        engine->GetServices().Set(std::make_unique<platform::KeyValueStore>(SettingsFile()));
        platform::SceneLoader::InstallSceneFactory(*engine, registry);
        std::filesystem::create_directories(Root());
    }
    void TearDown() override { engine.reset(); }
    /// A fresh engine and registry (for tables of cases that each need a clean start).
    void Restart() {
        engine.reset();
        registry = platform::Registry();
        SetUp();
    }

    std::string Root() const { return dir / "out"; }
    std::string SettingsFile() const { return dir / "settings/settings.txt"; }

    /// Writes `text` as a scene file named `name` in the temporary folder and returns its path.
    std::string WriteScene(const std::string& name, const std::string& text) { return dir.Write(name, text); }
    /// Loads a scene file and makes it current; fails the test on problems.
    void LoadScene(const std::string& path) {
        platform::SceneLoadResult r = platform::SceneLoader::Load(*engine, registry, path);
        ASSERT_TRUE(r.scene) << (r.diagnostics.empty() ? "" : r.diagnostics.front().ToString());
        engine->SetScene(std::move(r.scene));
    }
    /// Runs one frame with the keys down in it.
    void Frame(std::initializer_list<const char*> keys = {}) {
        for (const char* k : keys) {
            engine->GetInput().PressKey(k);
        }
        engine->RunFrame();
        for (const char* k : keys) {
            engine->GetInput().ReleaseKey(k);
        }
    }
    std::vector<std::string> Lines(platform::LogLevel level = platform::LogLevel::Info) const {
        return engine->GetLog().GetTexts(level);
    }
    /// Names of the entries of a folder under the capture root, sorted; empty when it does not exist.
    std::vector<std::string> List(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir / ("out/" + folder), ec)) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string ReadFile(const std::string& relative) const {
        std::ifstream in(dir / ("out/" + relative), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempDir dir;
    platform::Registry registry;
    std::unique_ptr<platform::Engine> engine;
};

} // namespace testsupport
