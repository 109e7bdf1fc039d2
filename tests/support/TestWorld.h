#pragma once
// An engine with a running scene built in code, for tests that drive behaviours frame by frame.

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace testsupport {

class TestWorld {
public:
    explicit TestWorld(int width = 320, int height = 180) {
        engine.GetDisplay().SetSize(width, height);
        engine.SetScene(std::make_unique<platform::Scene>(engine, "Test"));
    }

    platform::Scene& Scene() { return engine.GetScene(); }

    platform::SceneObject* Object(const std::string& name, platform::Vector3 position = {}) {
        platform::SceneObject* o = Scene().CreateObject(name);
        o->GetTransform().SetLocalPosition(position);
        return o;
    }

    /// A camera object tagged "MainCamera" at `position`.
    platform::Camera* MainCamera(platform::Vector3 position, bool orthographic = true) {
        platform::SceneObject* o = Object("Main Camera", position);
        o->SetTag("MainCamera");
        auto* cam = o->AddComponent<platform::Camera>();
        cam->orthographic = orthographic;
        return cam;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine.RunFrame();
        }
    }

    platform::Engine engine;
};

} // namespace testsupport
