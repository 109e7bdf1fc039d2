#pragma once
/// The playback state of one tween, the part that controls change. See docs/tweens.md for how each
/// control moves it.

#include <cstdint>

namespace platform {

struct TweenState {
    float delayElapsed = 0.0f;  ///< seconds of the start delay waited so far
    float elapsed = 0.0f;       ///< seconds into the current loop, in [0, duration)
    int32_t loopsDone = 0;      ///< whole loops played; equals the loop count at the end
    bool backwards = false;     ///< direction: playing from the end toward the start
    bool playing = false;
    bool complete = false;      ///< stopped at the end of its direction
    bool rewinding = false;     ///< a smooth rewind runs: on reaching the start it rewinds and pauses

    bool operator==(const TweenState&) const = default;
};

} // namespace platform
