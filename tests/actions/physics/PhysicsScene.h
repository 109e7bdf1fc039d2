#pragma once
// Loads a scene text with every registered type into a fresh engine and runs frames of one fixed step each.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../support/SceneText.h"

#include "app/AllTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2DWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/Engine.h"

namespace physicstest {

struct PhysicsScene {
    platform::Registry registry;
    platform::Engine engine;
    explicit PhysicsScene(const std::string& text) {
        app::RegisterAllTypes(registry);
        engine.GetTime().SetFrameDelta(0.02f);
        engine.GetTime().SetFixedDeltaTime(0.02f);
        EXPECT_TRUE(testsupport::LoadSceneText(engine, registry, text));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame();
        }
    }
    platform::SceneObject& Object(const std::string& path) {
        for (platform::SceneObject* o : engine.GetScene().GetObjects()) {
            if (o->GetPath() == path) {
                return *o;
            }
        }
        ADD_FAILURE() << "no object " << path;
        return *engine.GetScene().GetObjects().front();
    }
    template <class T>
    T& Get(const std::string& path, size_t index = 0) {
        return *Object(path).GetComponents<T>().at(index);
    }
    /// Enabled flag of the collider at `index` of an object.
    bool On(const std::string& path, size_t index = 0) { return Get<platform::Collider2D>(path, index).IsEnabled(); }
    platform::StateMachine& Machine(const std::string& path) { return Get<platform::StateMachine>(path); }
    std::string ActiveState(const std::string& path) { return Machine(path).GetActiveStateName(); }
    /// The first action of the machine's first state.
    template <class A>
    A& FirstAction(const std::string& path) {
        return dynamic_cast<A&>(*Machine(path).GetStates().front()->GetActions().front());
    }
    std::vector<std::string> Warnings() { return engine.GetLog().GetTexts(platform::LogLevel::Warning); }
    platform::Physics2DWorld& World() { return engine.GetScene().GetSystem<platform::Physics2DWorld>(); }
};

/// A machine on `object` whose state "Act" holds one action (given as JSON) and goes to "Done" when
/// finished; event GO re-enters "Act" from anywhere. `variables` is the machine's variables object.
inline std::string Machine(const std::string& action, const std::string& variables = "{}") {
    return R"({"type": "StateMachine", "name": "M", "events": ["GO"], "variables": )" + variables + R"(, "states": [
        {"name": "Act", "actions": [)" + action + R"(], "transitions": {"FINISHED": "Done"}},
        {"name": "Done"}], "globalTransitions": {"GO": "Act"}})";
}

} // namespace physicstest
