#pragma once
// One rig for the standard-action tests: a scene from inline text, run frame by frame; the trace is every
// engine log line of the run as "FRAME text" (warnings "FRAME W: text"), so a test compares it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/SceneText.h"

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

namespace actiontest {

using Trace = std::vector<std::string>;

/// A machine named "M" on object NAME with the given states (JSON text) and optional variables.
inline std::string Machine(const std::string& name, const std::string& states, const std::string& variables = "{}",
                           const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra + R"("components": [{"type": "StateMachine", "name": "M", )" +
           R"("variables": )" + variables + R"(, "states": )" + states + "}]}";
}

struct Rig {
    platform::Registry registry;
    platform::Engine engine;
    int frame = 0;
    size_t seen = 0;

    Rig() { app::RegisterAllTypes(registry); }
    /// Loads `objects` (JSON array text) plus top-level `settings` ("key": value, ...) with a 0.25 s frame.
    explicit Rig(const std::string& objects, const std::string& settings = "") : Rig() {
        engine.GetTime().SetFrameDelta(0.25f);
        EXPECT_TRUE(testsupport::LoadSceneText(
            engine, registry, "{" + settings + (settings.empty() ? "" : ", ") + "\"objects\": " + objects + "}",
            {.file = "s.json", .warningsFail = true}));
    }
    Trace Run(int frames) {
        Trace t;
        for (int i = 0; i < frames; ++i) {
            ++frame;
            engine.RunFrame();
            const auto& lines = engine.GetLog().GetLines();
            for (; seen < lines.size(); ++seen) {
                const auto& l = lines[seen];
                t.push_back(std::to_string(frame) + " " + (l.level == platform::LogLevel::Info ? "" : "W: ") + l.text);
            }
        }
        return t;
    }
    platform::SceneObject& Object(const std::string& name) { return *engine.GetScene().FindObject(name); }
    platform::StateMachine& MachineOf(const std::string& name) {
        return *Object(name).GetComponent<platform::StateMachine>();
    }
};

} // namespace actiontest
