/*
 * Starts sound effects on the engine's shared MusicPlayer and tells the audio-event listeners
 * about them. It keeps no voices of its own; stopping and counting are passed to the same player.
 */
#include "platform/audio/SoundEffects.h"

#include "platform/audio/AudioEvents.h"
#include "platform/audio/MusicPlayer.h"
#include "platform/runtime/Engine.h"

namespace platform {

SoundEffects::SoundEffects(Engine& engine) : engine_(&engine) {}

SoundEffects& SoundEffects::Of(Engine& engine) {
    return engine.GetServices().GetOrCreate<SoundEffects>([&engine] { return std::make_unique<SoundEffects>(engine); });
}

bool SoundEffects::Play(const std::shared_ptr<SoundClip>& clip, float volume, const Vector3& position) {
    if (!clip) {
        return false;
    }
    return Play(clip->audio, clip->file, volume, position);
}

bool SoundEffects::Play(std::shared_ptr<const AudioClip> audio, const std::string& name, float volume,
                        const Vector3& position) {
    // The event goes out only once the sound has started, so a clip without audio returns false
    // and sends none. The position does not affect the sound; it is only passed to the listeners.
    if (!MusicPlayer::Shared(*engine_).PlayEffect(std::move(audio), volume)) {
        return false;
    }
    AudioEvents::Of(*engine_).Send({name, position});
    return true;
}

void SoundEffects::StopAll() { MusicPlayer::Shared(*engine_).StopEffects(); }

int32_t SoundEffects::GetActiveVoiceCount() const { return MusicPlayer::Shared(*engine_).GetActiveEffectCount(); }

} // namespace platform
