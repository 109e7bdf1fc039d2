#pragma once
/// Scene, capture, music and sound actions: loading a scene, ending the run, the capture tool's operations (called
/// through the registry's entry points, since the tool is game code) and the shared music player.

#include <memory>
#include <string>

#include "platform/audio/IntroLoopMusic.h"
#include "platform/audio/SoundClip.h"
#include "platform/fsm/Action.h"

namespace platform {

class Registry;

/// Loads another scene at the end of the frame (a path relative to the current scene's folder).
class LoadScene : public Action {
public:
    StringParameter scene;

    void Reset() override;
    void OnEnter() override;
};

/// Ends the run after this frame, as if its frames ran out.
class Quit : public Action {
public:
    void OnEnter() override;
};

/// Calls one operation of the capture tool by its registered type and entry-point name.
class CaptureToolCall : public Action {
public:
    /// The registered type of the capture tool.
    static constexpr const char* kToolType = "Fotaro";

    SceneObjectParameter captureTool;  ///< none: the first object in the scene carrying one

    void Reset() override;
    void OnEnter() override;

    /// Set at creation by the registration: where the tool's type is looked up, and which operation.
    void Bind(const Registry* registry, std::string entryPoint) {
        registry_ = registry;
        entryPoint_ = std::move(entryPoint);
    }

private:
    const Registry* registry_ = nullptr;
    std::string entryPoint_;
};

class PlayMusic : public Action {
public:
    std::shared_ptr<IntroLoopMusic> music;
    FloatParameter fadeIn;  ///< seconds; 0: full volume at once

    void Reset() override;
    void OnEnter() override;
};

/// Pauses, resumes or stops the shared music player, over `fade` seconds (none: the player's default).
class MusicControl : public Action {
public:
    enum class Operation : int32_t { Pause, Resume, Stop };

    FloatParameter fade;

    void Reset() override;
    void OnEnter() override;

    void SetOperation(Operation op) { operation_ = op; }

private:
    Operation operation_ = Operation::Stop;
};

/// Plays a sound effect once on the engine's sound-effect player, at the owner's position.
class PlaySound : public Action {
public:
    std::shared_ptr<SoundClip> clip;
    FloatParameter volume;  ///< 0 to 1

    void Reset() override;
    void OnEnter() override;
};

void RegisterSceneActions(Registry& registry);

} // namespace platform
