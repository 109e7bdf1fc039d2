#include "platform/runtime/Engine.h"

#include <algorithm>
#include <cstring>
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
    // The frame and the render targets keep their memory from frame to frame: a fresh 4K image each frame
    // costs more in page faults than the drawing itself.
    const int32_t width = display_.GetWidth();
    const int32_t height = display_.GetHeight();
    const Rgba8 black{0, 0, 0, 255};
    std::vector<Camera*> cameras;
    for (Camera* c : scene_->FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The frame is cleared lazily: not at all when a camera's image covers all of it.
    bool cleared = false;
    for (Camera* camera : cameras) {
        if (camera->IsDestroyed() || !camera->IsActiveAndEnabled()) {
            continue;
        }
        Image& rendered = renderTarget_;
        Image& processed = processedTarget_;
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
        const int32_t top = height - (r.y + r.height);
        const int32_t copyW = std::min(rendered.GetWidth(), r.width);
        const int32_t copyH = std::min(rendered.GetHeight(), r.height);
        const bool coversAll = r.x <= 0 && top <= 0 && r.x + copyW >= width && top + copyH >= height;
        if (coversAll && r.x == 0 && top == 0 && rendered.GetWidth() == width && rendered.GetHeight() == height) {
            std::swap(frame_, rendered);  // the whole frame is this image: take it, leave the old buffer to reuse
            cleared = true;
            continue;
        }
        if (!cleared) {
            if (!coversAll || frame_.GetWidth() != width || frame_.GetHeight() != height) {
                frame_.Resize(width, height, black);  // keeps the buffer when the size stays
            }
            cleared = true;
        }
        const int32_t x0 = std::max(0, -r.x);
        const int32_t x1 = std::min(copyW, width - r.x);
        if (x1 <= x0) {
            continue;
        }
        for (int32_t y = std::max(0, -top); y < copyH && top + y < height; ++y) {
            std::memcpy(&frame_.At(r.x + x0, top + y), &rendered.At(x0, y), static_cast<size_t>(x1 - x0) * sizeof(Rgba8));
        }
    }
    if (!cleared) {
        frame_.Resize(width, height, black);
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
