#include "platform/runtime/Engine.h"

#include <algorithm>
#include <filesystem>

namespace platform {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "Empty")) {
    services_.Provide(log_);
    scene_->Activate();
}

Engine::~Engine() {
    Shutdown();
    scene_.reset();
    services_.Clear();
}

void Engine::Shutdown() {
    if (shutDown_) {
        return;
    }
    shutDown_ = true;
    for (auto& hook : shutdownHooks_) {
        hook();
    }
}

Scene& Engine::SetScene(std::unique_ptr<Scene> scene) {
    if (scene_) {
        scene_->TransferSurvivors(*scene);
    }
    std::unique_ptr<Scene> old = std::move(scene_);
    scene_ = std::move(scene);
    old.reset();  // the old scene's objects get OnDisable and OnDestroy
    time_.RestartSceneClock();
    if (const SceneInputMap* map = scene_->FindSystem<SceneInputMap>()) {
        inputMap_.SetBindings(map->bindings);
    }
    scene_->Activate();
    return *scene_;
}

int Engine::AddFrameListener(std::function<void(Engine&)> listener) {
    frameListeners_.emplace_back(nextListenerId_, std::move(listener));
    return nextListenerId_++;
}

void Engine::RemoveFrameListener(int id) {
    frameListeners_.erase(std::remove_if(frameListeners_.begin(), frameListeners_.end(),
                                         [id](const auto& p) { return p.first == id; }),
                          frameListeners_.end());
}

void Engine::RunPhase(void (Behaviour::*hook)()) {
    // A snapshot, so that behaviours created or destroyed by a hook do not disturb this pass.
    const std::vector<Behaviour*> behaviours = scene_->GetBehaviours();
    for (Behaviour* b : behaviours) {
        if (!b->IsDestroyed() && b->started_ && b->IsActiveAndEnabled()) {
            (b->*hook)();
        }
    }
}

void Engine::RunFrame() {
    time_.BeginFrame();
    inputMap_.BeginFrame(input_);
    Scene& scene = *scene_;

    const std::vector<Behaviour*> behaviours = scene.GetBehaviours();
    for (Behaviour* b : behaviours) {
        if (!b->IsDestroyed() && !b->started_ && b->IsActiveAndEnabled()) {
            b->started_ = true;
            b->Start();
        }
    }

    RunPhase(&Behaviour::Update);
    for (SceneSystem* system : scene.GetSystems()) {
        system->Update(time_.GetDeltaTime());
    }

    const float frameDelta = time_.GetDeltaTime();
    const float step = time_.GetFixedDeltaTime();
    fixedAccumulator_ += frameDelta;
    int steps = 0;
    time_.SetDeltaTimeForPhase(step);
    while (fixedAccumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
        RunPhase(&Behaviour::FixedUpdate);
        for (SceneSystem* system : scene.GetSystems()) {
            system->FixedStep(step);
        }
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) {
        fixedAccumulator_ = 0.0f;
    }
    time_.SetDeltaTimeForPhase(frameDelta);

    RunPhase(&Behaviour::LateUpdate);
    RenderCameras();
    EndFrame();
}

void Engine::RenderCameras() {
    if (renderPass_) {
        renderPass_(*this, frame_);  // sizes and fills the frame itself, reusing its memory
    } else {
        frame_.Resize(display_.GetWidth(), display_.GetHeight(), {0, 0, 0, 255});
    }
}

void Engine::EndFrame() {
    const auto listeners = frameListeners_;
    for (const auto& [id, listener] : listeners) {
        listener(*this);
    }
    for (SceneSystem* system : scene_->GetSystems()) {
        system->EndOfFrame();
    }
    scene_->FlushDestroyed();
    input_.BeginFrame();
    if (!pendingSceneLoad_.empty()) {
        std::string path = pendingSceneLoad_;
        pendingSceneLoad_.clear();
        if (!scene_->GetFolder().empty() && std::filesystem::path(path).is_relative()) {
            path = (std::filesystem::path(scene_->GetFolder()) / path).string();
        }
        if (!sceneFactory_) {
            log_.Error("cannot load scene " + path + ": no scene loader installed");
        } else if (auto next = sceneFactory_(*this, path)) {
            SetScene(std::move(next));
        }
    }
}

} // namespace platform
