#pragma once
/// A sound-effect asset: a decoded clip and the path the scene names it by. A file that could not be
/// decoded loads as a clip without audio (one warning at load) and plays as silence.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform {

struct SoundClip {
    std::shared_ptr<const AudioClip> audio;  ///< nullptr: undecodable, plays nothing
    std::string file;                        ///< path as the scene names it, for dumps and event logs
};

} // namespace platform
