/*
 * Applies the component's settings to the shared player on enabling; a device already playing is
 * not reopened.
 */
#include "platform/audio/MusicPlayerSettings.h"

#include "platform/audio/MusicPlayer.h"

namespace platform {

void MusicPlayerSettings::OnEnable() {
    MusicPlayer& player = MusicPlayer::Shared(GetEngine());
    player.SetDefaultFadeLength(defaultFadeLength);
    if (useDevice && player.GetOutputName() != "device") {
        player.UseDevice();
    }
}

} // namespace platform
