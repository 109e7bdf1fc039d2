#pragma once
/// Starts the scene's music on the shared intro-then-loop music player and offers pause, resume and stop
/// with fixed fade lengths, for menus, state machines and other game code.

#include <memory>

#include "platform/audio/IntroLoopMusic.h"
#include "platform/scene/Behaviour.h"

namespace game {

class MusicLooper : public platform::Behaviour {
public:
    /// The short fade that takes the pop out of a cut, in seconds (the music player's own).
    static constexpr float kShortFade = 0.055f;

    /// The music to play; none makes the player ignore the request.
    std::shared_ptr<platform::IntroLoopMusic> musicFile;

    /// Plays `musicFile` at full volume at once.
    void Start() override;
    void Update() override {}

    /// Fades out over 0.055 s and pauses.
    void Pause();
    /// Pauses over the player's default fade length.
    void PauseFade();
    /// Resumes at full volume at once.
    void Resume();
    /// Resumes over the player's default fade length.
    void ResumeFade();
    /// Fades out over 0.055 s and stops.
    void Stop();
};

} // namespace game
