/*
 * Keeps a tween's place in time as whole loops done plus the seconds elapsed in the current loop,
 * with a separate count for the delay. Advance moves that place by a frame in the current
 * direction and reports an arrival at either end; the control methods set it directly and mostly
 * return whether anything changed. An elapsed time stays below the duration, and the end is stored
 * as all loops done with nothing elapsed.
 */
#include "platform/tween/TweenPlayback.h"

#include <cmath>
#include <limits>

namespace platform {

namespace {

float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }

constexpr int32_t kMaxLoops = std::numeric_limits<int32_t>::max();

/// Adds whole loops without overflowing (endless tweens count up for as long as they run).
int32_t AddLoops(int32_t done, float more) {
    const float room = static_cast<float>(kMaxLoops - done);
    // Written as a negated test so that NaN, like infinity or too large a count, gives the cap
    // instead of reaching the integer cast.
    if (!(more < room)) {
        return kMaxLoops;
    }
    return done + static_cast<int32_t>(more);
}

} // namespace

// A loop count of 0 becomes 1, and any negative count becomes -1, the endless tween.
TweenPlayback::TweenPlayback(float duration, float delay, int32_t loops, LoopType loopType)
    : duration_(NonNegative(duration)), delay_(NonNegative(delay)), loops_(loops < 0 ? -1 : (loops == 0 ? 1 : loops)),
      loopType_(loopType) {}

void TweenPlayback::SetState(const TweenState& state) {
    state_ = state;
    state_.delayElapsed = std::fmin(NonNegative(state_.delayElapsed), delay_);
    // A full loop belongs in loopsDone, so a given elapsed of 2 with a duration of 2 is held just
    // under 2.
    state_.elapsed = duration_ > 0.0f ? std::fmin(NonNegative(state_.elapsed), std::nextafter(duration_, 0.0f)) : 0.0f;
    if (state_.loopsDone < 0) {
        state_.loopsDone = 0;
    }
    if (!IsInfinite() && state_.loopsDone >= loops_) {
        ToEnd();
    }
}

float TweenPlayback::GetPosition() const {
    return static_cast<float>(state_.loopsDone) * duration_ + state_.elapsed;
}

float TweenPlayback::GetFraction() const {
    int32_t loop = state_.loopsDone;
    float t = duration_ > 0.0f ? state_.elapsed / duration_ : 0.0f;
    if (AtEnd()) {
        // The stored end has elapsed 0 and would read as the start of a further loop, so it is
        // taken as the last loop fully played. A yoyo of 2 loops therefore ends at fraction 0, one
        // of 3 loops at 1.
        loop = loops_ - 1;
        t = 1.0f;
    }
    if (loopType_ == LoopType::Yoyo && loop % 2 == 1) {
        t = 1.0f - t;
    }
    return t;
}

void TweenPlayback::ToStart() {
    state_.loopsDone = 0;
    state_.elapsed = 0.0f;
}

void TweenPlayback::ToEnd() {
    state_.loopsDone = loops_;
    state_.elapsed = 0.0f;
}

void TweenPlayback::ToRewound(bool includeDelay) {
    ToStart();
    state_.delayElapsed = includeDelay ? 0.0f : delay_;
    state_.backwards = false;
    state_.playing = false;
    state_.complete = false;
    state_.rewinding = false;
}

TweenPlayback::Arrival TweenPlayback::Advance(float dt) {
    if (!state_.playing || !(dt > 0.0f)) {
        return Arrival::None;
    }
    return state_.backwards ? AdvanceBackward(dt) : AdvanceForward(dt);
}

TweenPlayback::Arrival TweenPlayback::AdvanceForward(float dt) {
    if (state_.delayElapsed < delay_) {
        state_.delayElapsed += dt;
        if (state_.delayElapsed < delay_) {
            return Arrival::None;
        }
        // Time left over from the delay goes into playing: with a delay of 1, 0.9 already waited
        // and a step of 0.3, about 0.2 is played.
        dt = state_.delayElapsed - delay_;
        state_.delayElapsed = delay_;
    }
    if (duration_ <= 0.0f) {
        if (IsInfinite()) {
            return Arrival::None;  // an endless tween of no length stands still
        }
        ToEnd();
    } else {
        const float total = state_.elapsed + dt;
        if (total < duration_) {
            state_.elapsed = total;
            return Arrival::None;
        }
        // With duration 2, elapsed 1.5 and a step of 3, total is 4.5: rest is 0.5 and whole is 2.
        // Rounding the quotient absorbs float error that would otherwise lose a loop in the cast.
        const float rest = std::fmod(total, duration_);
        const float whole =
            std::isfinite(total) ? std::round((total - rest) / duration_) : std::numeric_limits<float>::infinity();
        if (!IsInfinite() && whole >= static_cast<float>(loops_ - state_.loopsDone)) {
            ToEnd();
        } else {
            state_.loopsDone = AddLoops(state_.loopsDone, whole);
            state_.elapsed = std::isfinite(rest) ? rest : 0.0f;
            return Arrival::None;
        }
    }
    state_.playing = false;
    state_.complete = true;
    return Arrival::End;
}

// The delay is not played in reverse; the start is reached as soon as the loops run out.
TweenPlayback::Arrival TweenPlayback::AdvanceBackward(float dt) {
    const float total = state_.elapsed - dt;
    if (total >= 0.0f) {
        state_.elapsed = total;
        return Arrival::None;
    }
    if (duration_ > 0.0f && std::isfinite(total)) {
        // With duration 2, 3 loops done and elapsed 0.5, a step of 3 gives total -2.5; two loops
        // are borrowed, leaving 1 loop done and elapsed 1.5.
        const float back = std::ceil(-total / duration_);
        if (back <= static_cast<float>(state_.loopsDone)) {
            state_.loopsDone -= static_cast<int32_t>(back);
            state_.elapsed = total + back * duration_;
            if (state_.elapsed >= duration_ || state_.elapsed < 0.0f) {
                state_.elapsed = 0.0f;  // rounding at a loop boundary
            }
            return Arrival::None;
        }
    }
    // A smooth rewind ends as if never played, stopped, facing forward and with its delay to wait
    // again, while ordinary backward play ends as complete.
    if (state_.rewinding) {
        ToRewound(true);
    } else {
        ToStart();
        state_.playing = false;
        state_.complete = true;
    }
    return Arrival::Start;
}

bool TweenPlayback::Complete() {
    // Refused for an endless tween in both directions, even though backward play has a start to
    // jump to.
    if (IsInfinite()) {
        return false;
    }
    const TweenState before = state_;
    if (state_.backwards) {
        ToStart();
    } else {
        ToEnd();
        state_.delayElapsed = delay_;
    }
    state_.playing = false;
    state_.complete = true;
    state_.rewinding = false;
    return !(state_ == before);
}

bool TweenPlayback::GoTo(float seconds, bool andPlay) {
    const TweenState before = state_;
    const float p = std::isnan(seconds) || seconds < 0.0f ? 0.0f : seconds;
    if (!IsInfinite() && p >= static_cast<float>(loops_) * duration_) {
        ToEnd();
    } else if (duration_ <= 0.0f) {
        ToStart();
    } else {
        // With duration 2 and 3 loops, 3.5 seconds becomes 1 loop done and elapsed 1.5; 6 or more
        // was already taken as the end above.
        const float rest = std::fmod(p, duration_);
        state_.loopsDone = std::isfinite(p) ? AddLoops(0, std::round((p - rest) / duration_)) : kMaxLoops;
        state_.elapsed = std::isfinite(rest) ? rest : 0.0f;
        if (AtEnd()) {
            ToEnd();  // rounding just below the end
        }
    }
    // The delay counts as waited out, so play goes on from the new position at once.
    state_.delayElapsed = delay_;
    state_.rewinding = false;
    state_.complete = AtDirectionEnd();
    state_.playing = andPlay && !state_.complete;
    return !(state_ == before);
}

bool TweenPlayback::Flip() {
    state_.backwards = !state_.backwards;
    state_.rewinding = false;
    // What counts as finished depends on the direction, so it is worked out anew after the turn. A
    // paused tween stays paused.
    state_.complete = AtDirectionEnd();
    if (state_.complete) {
        state_.playing = false;
    }
    return true;
}

bool TweenPlayback::Play() {
    // A tween already at the end of its direction has nothing left to play; it must be turned,
    // moved or restarted first.
    if (state_.playing || AtDirectionEnd()) {
        return false;
    }
    state_.playing = true;
    state_.complete = false;
    return true;
}

bool TweenPlayback::Pause() {
    if (!state_.playing) {
        return false;
    }
    state_.playing = false;
    return true;
}

bool TweenPlayback::Restart(bool includeDelay, float newDelay) {
    const TweenState before = state_;
    const float delayBefore = delay_;
    // A negative, NaN or infinite newDelay keeps the present delay. This comes before ToRewound,
    // which may copy delay_ into the state.
    if (newDelay >= 0.0f && std::isfinite(newDelay)) {
        delay_ = newDelay;
    }
    ToRewound(includeDelay);
    state_.playing = true;
    // delay_ lies outside the compared state, so a change to it alone has to be checked
    // separately.
    return !(state_ == before) || delay_ != delayBefore;
}

bool TweenPlayback::Rewind(bool includeDelay) {
    const TweenState before = state_;
    ToRewound(includeDelay);
    return !(state_ == before);
}

bool TweenPlayback::PlayForward() {
    const TweenState before = state_;
    state_.backwards = false;
    state_.rewinding = false;
    state_.complete = AtEnd();
    // Unlike Flip, this also sets a paused tween going, unless it already stands at the end.
    state_.playing = !state_.complete;
    return !(state_ == before);
}

bool TweenPlayback::PlayBackwards() {
    const TweenState before = state_;
    state_.backwards = true;
    state_.rewinding = false;
    state_.complete = AtStart();
    state_.playing = !state_.complete;
    return !(state_ == before);
}

bool TweenPlayback::SmoothRewind() {
    const TweenState before = state_;
    // At the start there is nothing to play back, so the reset happens at once; otherwise the
    // rewinding flag tells AdvanceBackward to do it on arrival.
    if (AtStart()) {
        ToRewound(true);
    } else {
        state_.backwards = true;
        state_.rewinding = true;
        state_.playing = true;
        state_.complete = false;
    }
    return !(state_ == before);
}

} // namespace platform
