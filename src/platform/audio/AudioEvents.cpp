/*
 * Keeps one event hub among each engine's services, and replaces the separators in its own copy of
 * an event before handing it to the subscribers.
 */
#include "platform/audio/AudioEvents.h"

#include "platform/runtime/Engine.h"

namespace platform {

AudioEvents& AudioEvents::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<AudioEvents>([] { return std::make_unique<AudioEvents>(); });
}

void AudioEvents::Send(AudioEvent event) {
    // Listeners write comma-separated lines.
    for (char& c : event.name) {
        if (c == ',' || c == '\n' || c == '\r') {
            c = '_';
        }
    }
    played_.Send(event);
}

} // namespace platform
