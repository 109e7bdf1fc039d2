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

void Engine::RunPhase(internal::BehaviourListId list, void (Behaviour::*hook)()) {
    // The list holds only the behaviours whose type overrides the hook. Walked by index up to its length
    // at the start, so behaviours created by a hook (appended) wait for the next pass, and destroyed ones
    // (holes) are skipped.
    internal::BehaviourList& phase = scene_->List(list);
    phase.Prepare();
    const auto& behaviours = phase.Items();
    const auto& slots = phase.ActivitySlots();
    for (size_t i = 0, n = behaviours.size(); i < n; ++i) {
        // Whether it is active first, from the flag table (a destroyed behaviour is not): an inactive one,
        // such as an idle pool instance's, is passed without reading the behaviour itself.
        Behaviour* b = behaviours[i];
        if (b && internal::activityTable[slots[i]].Active() && b->started_) {
            (b->*hook)();
        }
    }
}

void Engine::RunFrame() {
    time_.BeginFrame();
    inputMap_.BeginFrame(input_);
    Scene& scene = *scene_;

    // Only behaviours not started yet are listed; each leaves the list as it starts.
    internal::BehaviourList& unstarted = scene.List(internal::kStartList);
    unstarted.Prepare();
    const auto& pending = unstarted.Items();
    for (size_t i = 0, n = pending.size(); i < n; ++i) {
        Behaviour* b = pending[i];
        if (b && !b->IsDestroyed() && !b->started_ && b->IsActiveAndEnabled()) {
            b->started_ = true;
            unstarted.Remove(*b);
            b->Start();
        }
    }

    RunPhase(internal::kUpdateList, &Behaviour::Update);
    for (SceneSystem* system : scene.GetSystems()) {
        system->Update(time_.GetDeltaTime());
    }

    const float frameDelta = time_.GetDeltaTime();
    const float step = time_.GetFixedDeltaTime();
    fixedAccumulator_ += frameDelta;
    int steps = 0;
    time_.SetDeltaTimeForPhase(step);
    while (fixedAccumulator_ >= step && steps < kMaxFixedStepsPerFrame) {
        RunPhase(internal::kFixedUpdateList, &Behaviour::FixedUpdate);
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

    RunPhase(internal::kLateUpdateList, &Behaviour::LateUpdate);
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
