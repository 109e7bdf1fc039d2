#pragma once
/// Scene-side settings of the engine's shared music player: its default fade length and whether it plays
/// through the sound device. Applied when the component is enabled; dumps show the player's state.

#include "platform/scene/Behaviour.h"

namespace platform {

class MusicPlayerSettings : public Behaviour {
public:
    /// Seconds; the player's default for pause, resume and stop without a fade length.
    float defaultFadeLength = 0.5f;
    /// Play through the sound device (falling back to the simulated output, with a warning, when there is
    /// none). Off: the simulated output.
    bool useDevice = false;

    void OnEnable() override;
};

} // namespace platform
