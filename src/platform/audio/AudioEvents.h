#pragma once
/// The engine's notification of audio events: every sound effect that starts and every play, pause, resume
/// and stop of the music player, sent at the moment of the request (so within the frame it happens in).
/// Tools that log what was heard (the capture tool's event log) subscribe here; the audio code knows
/// nothing of them.

#include <string>

#include "platform/math/Vector3.h"
#include "platform/services/Notification.h"

namespace platform {

class Engine;

struct AudioEvent {
    /// A sound effect: its clip's path as the scene names it. Music: "music play PATH", "music pause PATH",
    /// "music resume PATH" or "music stop PATH". Never holds a comma or a line break.
    std::string name;
    Vector3 position;  ///< where the sound plays (music: the origin)
};

class AudioEvents {
public:
    /// The engine's instance, created on first use.
    static AudioEvents& Of(Engine& engine);

    Notification<AudioEvent>& Played() { return played_; }
    /// Sends `event` to every subscriber; commas and line breaks in the name become '_'.
    void Send(AudioEvent event);

private:
    Notification<AudioEvent> played_;
};

} // namespace platform
