#pragma once
/// The engine: time, display, input, log and services, the current scene, and the frame loop.
///
/// One frame, in order: time advances; pending Start calls; Update, then each scene system's Update; zero or more fixed steps (FixedUpdate,
/// then each scene system's step) from a time accumulator; LateUpdate; each enabled camera in increasing
/// depth renders (pre-render hooks, draw, post-render hooks, post-processing chain) into its viewport of the
/// screen image; end-of-frame work (frame listeners, systems, destroyed objects released, a requested scene
/// load).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Image.h"
#include "platform/runtime/Display.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"

namespace platform {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& GetTime() { return time_; }
    Display& GetDisplay() { return display_; }
    Input& GetInput() { return input_; }
    Log& GetLog() { return log_; }
    Services& GetServices() { return services_; }

    /// The current scene (an empty one until a scene is set).
    Scene& GetScene() { return *scene_; }
    /// Makes `scene` current: survivors of the old scene move into it, the scene clock restarts, and the
    /// scene's lifecycle starts.
    Scene& SetScene(std::unique_ptr<Scene> scene);

    /// Loads scene files for RequestSceneLoad (installed by the data layer). Returns nullptr and logs on
    /// failure.
    using SceneFactory = std::function<std::unique_ptr<Scene>(Engine&, const std::string& path)>;
    void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
    /// Loads the scene at `path` at the end of the current frame; a path relative to the current scene's
    /// folder resolves inside it.
    void RequestSceneLoad(const std::string& path) { pendingSceneLoad_ = path; }

    /// Runs one frame.
    void RunFrame();
    /// The composed screen image of the last rendered frame.
    const Image& GetFrameImage() const { return frame_; }

    /// Called at the end of every frame, after rendering (screen capture, windows). Returns an id.
    int AddFrameListener(std::function<void(Engine&)> listener);
    void RemoveFrameListener(int id);
    /// Called once before the engine goes away (to finish pending work, such as file writes).
    void AddShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }
    void Shutdown();

    /// Fixed steps per frame at most, so that a long frame cannot stall the game.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    void RunPhase(void (Behaviour::*hook)());
    void RenderCameras();
    void EndFrame();

    Time time_;
    Display display_;
    Input input_;
    Log log_;
    Services services_;
    std::unique_ptr<Scene> scene_;
    Image frame_;
    Image renderTarget_;    ///< a camera's image, reused from frame to frame
    Image processedTarget_; ///< the other side of its post-processing chain
    float fixedAccumulator_ = 0.0f;
    SceneFactory sceneFactory_;
    std::string pendingSceneLoad_;
    std::vector<std::pair<int, std::function<void(Engine&)>>> frameListeners_;
    int nextListenerId_ = 1;
    std::vector<std::function<void()>> shutdownHooks_;
    bool shutDown_ = false;
};

} // namespace platform
