/*
 * Describes the music player's settings component to the registry. The two fields live in the
 * component itself, while state, volume, position and output are read from the engine's shared
 * player at the moment they are asked for.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/MusicPlayer.h"
#include "platform/audio/MusicPlayerSettings.h"
#include "platform/data/Registry.h"

namespace platform {

void RegisterAudioTypes(Registry& registry) {
    // Finds the player through the component's engine, creating it if this is the first use. The
    // getters below capture this lambda by copy, because a reference to it would dangle once
    // registration returns.
    const auto player = [](const MusicPlayerSettings& s) -> MusicPlayer& { return MusicPlayer::Shared(s.GetEngine()); };
    RegisterComponent<MusicPlayerSettings>(registry, "MusicPlayerSettings")
        .Category("Audio")
        .Description("Settings of the shared music player; dumps show its state.")
        .Field("defaultFadeLength", &MusicPlayerSettings::defaultFadeLength,
               "Seconds the player fades over when no fade length is given.")
        .Unit("seconds")
        .Field("useDevice", &MusicPlayerSettings::useDevice,
               "Play through the sound device (the simulated output when there is none).")
        .Property<std::string>("state", [player](const MusicPlayerSettings& s) {
            return std::string(MusicStateName(player(s).GetState()));
        }, nullptr)
        .Property<float>("volume", [player](const MusicPlayerSettings& s) { return player(s).GetVolume(); }, nullptr)
        .Property<int32_t>("position", [player](const MusicPlayerSettings& s) { return player(s).GetPosition(); },
                           nullptr)
        .Property<std::string>("output", [player](const MusicPlayerSettings& s) { return player(s).GetOutputName(); },
                               nullptr);
}

} // namespace platform
