#pragma once
/// Where the music player stands. A fade toward a pause or a stop still counts as Playing until it is silent.

namespace platform {

enum class MusicState { Stopped, Playing, Paused };

inline const char* MusicStateName(MusicState s) {
    switch (s) {
    case MusicState::Playing:
        return "Playing";
    case MusicState::Paused:
        return "Paused";
    default:
        return "Stopped";
    }
}

} // namespace platform
