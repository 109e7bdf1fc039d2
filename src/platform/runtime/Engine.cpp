#include "platform/runtime/Engine.h"

#include <algorithm>
#include <filesystem>

#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"

namespace platform {

Engine::Engine() : scene_(std::make_unique<Scene>(*this, "Empty")) { scene_->Activate(); }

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

void Engine::SetExecutionOrder(std::type_index type, int32_t order) {
    if (order == 0) {
        executionOrders_.erase(type);
    } else {
        executionOrders_[type] = order;
    }
}

int32_t Engine::GetExecutionOrder(std::type_index type) const {
    auto it = executionOrders_.find(type);
    return it == executionOrders_.end() ? 0 : it->second;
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
    frame_.Resize(display_.GetWidth(), display_.GetHeight(), {0, 0, 0, 255});
    std::vector<Camera*> cameras;
    for (Camera* c : scene_->FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    Image rendered;
    Image processed;
    for (Camera* camera : cameras) {
        if (camera->IsDestroyed() || !camera->IsActiveAndEnabled()) {
            continue;
        }
        SceneObject& object = camera->GetSceneObject();
        auto hooks = [&object](auto&& call) {
            for (Behaviour* b : object.GetComponents<Behaviour>()) {
                if (b->IsActiveAndEnabled()) {
                    call(*b);
                }
            }
        };
        hooks([](Behaviour& b) { b.OnPreRender(); });
        Rasterizer::DrawCamera(*scene_, *camera, rendered);
        hooks([](Behaviour& b) { b.OnPostRender(); });
        hooks([&](Behaviour& b) {
            if (b.OnRenderImage(rendered, processed)) {
                std::swap(rendered, processed);
            }
        });
        const PixelRect r = camera->GetPixelRect();
        const int32_t top = display_.GetHeight() - (r.y + r.height);
        for (int32_t y = 0; y < rendered.GetHeight() && y < r.height; ++y) {
            const int32_t fy = top + y;
            if (fy < 0 || fy >= frame_.GetHeight()) {
                continue;
            }
            for (int32_t x = 0; x < rendered.GetWidth() && x < r.width; ++x) {
                const int32_t fx = r.x + x;
                if (fx >= 0 && fx < frame_.GetWidth()) {
                    frame_.At(fx, fy) = rendered.At(x, y);
                }
            }
        }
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
