#pragma once
/// The engine: time, display, input, log and services, the current scene, and the frame loop.
///
/// One frame, in order: time advances; the input map samples its devices; pending Start calls; Update, then
/// each scene system's Update; zero or more fixed steps (FixedUpdate, then each scene system's step) from a
/// time accumulator; LateUpdate; each enabled camera in increasing depth renders (pre-render hooks, draw,
/// post-render hooks, post-processing chain) into its viewport of the screen image; end-of-frame work (frame
/// listeners, systems, destroyed objects released, a requested scene load). Within
/// each behaviour phase, behaviours run in execution order (SetExecutionOrder).

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Image.h"
#include "platform/runtime/Display.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/InputMap.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Time.h"
#include "platform/scene/Scene.h"
#include "platform/runtime/Services.h"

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
    /// Gameplay buttons, axes and the pointer (docs/input.md); sampled at the start of every frame.
    InputMap& GetInputMap() { return inputMap_; }
    Log& GetLog() { return log_; }
    Services& GetServices() { return services_; }
    /// The one random source of game logic (deterministic: see Random).
    Random& GetRandom() { return random_; }

    /// The current scene (an empty one until a scene is set).
    Scene& GetScene() { return *scene_; }
    /// Makes `scene` current: survivors of the old scene move into it, the scene clock restarts, the scene's
    /// input map (if it has one) replaces the one in force, and the scene's lifecycle starts.
    Scene& SetScene(std::unique_ptr<Scene> scene);

    /// Loads scene files for RequestSceneLoad (installed by the data layer). Returns nullptr and logs on
    /// failure.
    using SceneFactory = std::function<std::unique_ptr<Scene>(Engine&, const std::string& path)>;
    void SetSceneFactory(SceneFactory factory) { sceneFactory_ = std::move(factory); }
    /// Loads the scene at `path` at the end of the current frame; a path relative to the current scene's
    /// folder resolves inside it.
    void RequestSceneLoad(const std::string& path) { pendingSceneLoad_ = path; }

    /// Asks the runner to end the run after the current frame, as if its frames ran out.
    void RequestQuit() { quitRequested_ = true; }
    bool IsQuitRequested() const { return quitRequested_; }

    /// Draws the current scene into the frame image, which the engine has cleared to opaque black at the
    /// display's size (the render module installs its camera pass; without a pass frames stay black).
    using RenderPass = std::function<void(Engine&, Image& frame)>;
    void SetRenderPass(RenderPass pass) { renderPass_ = std::move(pass); }
    bool HasRenderPass() const { return static_cast<bool>(renderPass_); }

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

    /// Execution order of a behaviour type: in every per-frame phase (Start, Update, FixedUpdate, LateUpdate)
    /// behaviours of lower order run first, ties in scene order. Default 0. Applies to behaviours added from
    /// then on; scene files set it from the registry before their objects are built.
    void SetExecutionOrder(std::type_index type, int32_t order) { executionOrders_.Set(type, order); }
    int32_t GetExecutionOrder(std::type_index type) const { return executionOrders_.Get(type); }
    const ExecutionOrders& GetExecutionOrders() const { return executionOrders_; }

    /// Fixed steps per frame at most, so that a long frame cannot stall the game.
    static constexpr int kMaxFixedStepsPerFrame = 8;

private:
    void RunPhase(internal::BehaviourListId list, void (Behaviour::*hook)());
    void RenderCameras();
    void EndFrame();

    Time time_;
    Display display_;
    Input input_;
    InputMap inputMap_;
    Log log_;
    Services services_;
    Random random_;
    std::unique_ptr<Scene> scene_;
    Image frame_;
    float fixedAccumulator_ = 0.0f;
    SceneFactory sceneFactory_;
    RenderPass renderPass_;
    std::string pendingSceneLoad_;
    ExecutionOrders executionOrders_;
    std::vector<std::pair<int, std::function<void(Engine&)>>> frameListeners_;
    int nextListenerId_ = 1;
    std::vector<std::function<void()>> shutdownHooks_;
    bool shutDown_ = false;
    bool quitRequested_ = false;
};

} // namespace platform
