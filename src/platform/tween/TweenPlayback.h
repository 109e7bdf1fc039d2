#pragma once
/// The clock of one tween: duration, start delay, loops and loop type, and its playback state. Advances
/// with frame time and applies the controls; knows nothing about what the tween animates. Every control
/// returns whether it changed anything (the tween package counts those). See docs/tweens.md.

#include <cstdint>

#include "platform/tween/TweenState.h"

namespace platform {

enum class LoopType : int32_t {
    Restart,  ///< every loop runs from the start to the end
    Yoyo,     ///< loops alternate: start to end, then end to start
};

class TweenPlayback {
public:
    /// What an Advance call ended with.
    enum class Arrival { None, End, Start };

    /// `duration` and `delay` in seconds (negative or non-finite become 0); `loops` < 0 repeats forever,
    /// 0 counts as 1.
    TweenPlayback(float duration = 1.0f, float delay = 0.0f, int32_t loops = 1, LoopType loopType = LoopType::Restart);

    float GetDuration() const { return duration_; }
    float GetDelay() const { return delay_; }
    int32_t GetLoops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    bool IsInfinite() const { return loops_ < 0; }

    const TweenState& GetState() const { return state_; }
    /// Puts the tween into a given state (tools and tests); `elapsed` and `loopsDone` are clamped into range.
    void SetState(const TweenState& state);

    /// Time position in seconds from the start of the first loop (the delay not counted).
    float GetPosition() const;
    bool AtStart() const { return state_.loopsDone == 0 && state_.elapsed == 0.0f; }
    /// At the end of the last loop (never for endless tweens).
    bool AtEnd() const { return !IsInfinite() && state_.loopsDone >= loops_; }
    /// Fraction of the way through the current loop in play order (mirrored on the back loops of a yoyo),
    /// in [0, 1], before easing.
    float GetFraction() const;

    /// Plays `dt` seconds in the current direction (the start delay first when going forward).
    Arrival Advance(float dt);

    bool Complete();
    bool GoTo(float seconds, bool andPlay);
    bool Flip();
    bool Play();
    bool Pause();
    /// `newDelay` >= 0 replaces the start delay first; negative (the usual -1) keeps it.
    bool Restart(bool includeDelay, float newDelay = -1.0f);
    bool Rewind(bool includeDelay);
    bool PlayForward();
    bool PlayBackwards();
    bool SmoothRewind();

private:
    bool AtDirectionEnd() const { return state_.backwards ? AtStart() : AtEnd(); }
    void ToStart();
    void ToEnd();
    /// Rewound: at the start, forward, paused, the whole start delay ahead.
    void ToRewound(bool includeDelay);
    Arrival AdvanceForward(float dt);
    Arrival AdvanceBackward(float dt);

    float duration_;
    float delay_;
    int32_t loops_;
    LoopType loopType_;
    TweenState state_;
};

} // namespace platform
