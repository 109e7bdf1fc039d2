#pragma once
/// The engine's sound-effect player (SoundEffects::Of(engine)), beside the music player: plays clips once,
/// many at a time (SoundEffectMixer's voice rule), mixed over the music on whichever output the music
/// player uses: the simulated one (headless runs and tests, sample-exact) or the sound device. Every clip
/// that starts is also sent as an AudioEvent. Components play their clips with
/// `SoundEffects::Of(GetEngine()).Play(clip, volume)`.

#include <memory>

#include "platform/audio/SoundClip.h"
#include "platform/math/Vector3.h"

namespace platform {

class Engine;

class SoundEffects {
public:
    explicit SoundEffects(Engine& engine);

    /// The engine's player, created on first use (and with it the shared music player it plays through).
    static SoundEffects& Of(Engine& engine);

    /// Starts `clip` at `volume` (0 to 1) at `position`. Returns whether a voice started: a missing clip or
    /// one without audio (undecodable) plays nothing and sends no event. While no format was set by music
    /// or an earlier clip, the output takes this clip's.
    bool Play(const std::shared_ptr<SoundClip>& clip, float volume = 1.0f, const Vector3& position = {});
    /// The same for a decoded clip named `name` (for code that decodes its own clips).
    bool Play(std::shared_ptr<const AudioClip> audio, const std::string& name, float volume, const Vector3& position);
    /// Silences every playing effect.
    void StopAll();

    /// Voices playing now.
    int32_t GetActiveVoiceCount() const;

private:
    Engine* engine_;
};

} // namespace platform
