/*
 * Gives the tests a ready engine plus fake services that keep what they were called with. A test
 * constructs MiscScene, installs the fakes it needs, runs frames and then reads states, variables
 * and logs through the helpers.
 */
#pragma once
// Loads a scene text with every registered type into a fresh engine and runs frames; records services.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../support/SceneText.h"

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/GlobalVariables.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WebPageHost.h"

namespace misctest {

// Set answer before the frame that runs the action; each call stores a copy of the transaction and
// returns that same answer.
struct RecordingAnalytics : platform::Analytics {
    platform::AnalyticsResult answer = platform::AnalyticsResult::Ok;
    std::vector<platform::AnalyticsTransaction> reports;
    platform::AnalyticsResult Transaction(const platform::AnalyticsTransaction& t) override {
        reports.push_back(t);
        return answer;
    }
};

struct RecordingOpener : platform::UrlOpener {
    std::vector<std::string> opened;
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

struct RecordingHost : platform::WebPageHost {
    std::vector<std::string> scripts;
    void EvaluateScript(const std::string& script) override { scripts.push_back(script); }
};

struct MiscScene {
    platform::Registry registry;
    // Declared after registry, so it is destroyed first and the registry outlives the engine and
    // its scene.
    platform::Engine engine;
    explicit MiscScene(const std::string& text, float dt = 1.0f / 60.0f) {
        app::RegisterAllTypes(registry);
        engine.GetTime().SetFrameDelta(dt);
        // A failed load is recorded but does not stop the test, because the fatal assertions of
        // GoogleTest cannot be used in a constructor.
        EXPECT_TRUE(testsupport::LoadSceneText(engine, registry, text));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }
    // The object must exist. index counts the state machines on that object from 0, and at()
    // throws when there are too few. The reference is to the component itself, so it stays usable
    // after the local list is gone.
    platform::StateMachine& Machine(const std::string& object, size_t index = 0) {
        auto machines = engine.GetScene().FindObject(object)->GetComponents<platform::StateMachine>();
        return *machines.at(index);
    }
    float Float(const std::string& object, const std::string& var, size_t index = 0) {
        return Machine(object, index).GetVariables().Find(var)->GetFloat();
    }
    std::vector<std::string> Warnings() { return engine.GetLog().GetTexts(platform::LogLevel::Warning); }
    std::vector<std::string> MachineLog(const std::string& object, size_t index = 0) {
        std::vector<std::string> out;
        for (const auto& e : Machine(object, index).GetLogEntries()) out.push_back(e.text);
        return out;
    }
};

} // namespace misctest
