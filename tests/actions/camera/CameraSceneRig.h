#pragma once
// A scene file loaded with every registered type into an engine, plus look-ups the camera action tests share.

#include <gtest/gtest.h>

#include <string>

#include "../../support/SceneText.h"

#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/fsm/StateMachine.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace cameratest {

struct SceneRig {
    platform::Registry registry;
    platform::Engine engine;

    SceneRig() { app::RegisterAllTypes(registry); }

    /// Loads `text` as scene "s.json" and makes it the running scene; false (with the problems) on failure.
    ::testing::AssertionResult Load(const std::string& text, float frameDelta = 0.125f) {
        engine.GetTime().SetFrameDelta(frameDelta);
        return testsupport::LoadSceneText(engine, registry, text, {.file = "s.json"});
    }

    /// The problems loading `text` reports, one per line.
    std::string Problems(const std::string& text) {
        return testsupport::Problems(platform::SceneLoader::LoadText(engine, registry, text, "s.json", "."));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame();
        }
    }

    platform::SceneObject& Object(const std::string& name) {
        platform::SceneObject* o = engine.GetScene().FindObject(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    platform::Camera& CameraOf(const std::string& name) {
        platform::Camera* c = Object(name).GetComponent<platform::Camera>();
        EXPECT_NE(c, nullptr) << name;
        return *c;
    }
    platform::StateMachine& Machine(const std::string& objectName) {
        platform::StateMachine* m = Object(objectName).GetComponent<platform::StateMachine>();
        EXPECT_NE(m, nullptr) << objectName;
        return *m;
    }
    platform::Variable& Var(const std::string& objectName, const std::string& variable) {
        platform::Variable* v = Machine(objectName).GetVariables().Find(variable);
        EXPECT_NE(v, nullptr) << variable;
        return *v;
    }
    /// The first action of the machine's active state, as T.
    template <class T>
    T& ActiveAction(const std::string& objectName) {
        platform::State* s = Machine(objectName).GetActiveState();
        EXPECT_NE(s, nullptr);
        T* a = dynamic_cast<T*>(s->GetActions().at(0).get());
        EXPECT_NE(a, nullptr);
        return *a;
    }
    std::string ActiveState(const std::string& objectName) { return Machine(objectName).GetActiveStateName(); }
};

} // namespace cameratest
