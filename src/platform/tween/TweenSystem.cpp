/*
 * Steps the tweens once per frame and applies controls to them. Update advances each playing
 * clock, writes the value through Apply and then runs the callbacks, while the controls go through
 * Each, which picks the live tweens and counts those that changed. Killing only sets a flag that
 * the loops skip; EndOfFrame does the erasing, so indexes stay valid while a loop or callback is
 * still running.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>

namespace platform {

namespace {

// Only the time position counts. A control that changes just the direction, the delay waited or
// the playing flag is therefore counted, but does not write to the target.
bool Moved(const TweenState& a, const TweenState& b) { return a.elapsed != b.elapsed || a.loopsDone != b.loopsDone; }

/// Applies a playback control; writes the new value when the control moved the tween.
template <class F>
auto Controlled(F f) {
    // f is captured by copy, because the returned lambda outlives this function's parameter.
    return [f](Tween& t) {
        // Has to be a copy: GetState returns a reference to the live state, which f is about to
        // change.
        const TweenState before = t.GetState();
        if (!f(t.GetPlayback())) {
            return false;
        }
        if (Moved(before, t.GetState())) {
            t.Apply();
        }
        return true;
    };
}

} // namespace

template <class Control>
int32_t TweenSystem::Each(const TweenSelector& which, Control control) {
    int32_t count = 0;
    // By index and with a copy of the pointer: callbacks may add tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed_) {
            continue;
        }
        // A tween with a lost target is killed whether or not the selector would reach it, and it
        // is not counted, even when the control is Kill.
        if (t->HasLostTarget()) {
            t->killed_ = true;
            continue;
        }
        // Reaches must stay on the left: control has side effects and may run only on selected
        // tweens.
        if (which.Reaches(*t) && control(*t)) {
            ++count;
        }
    }
    return count;
}

std::shared_ptr<Tween> TweenSystem::Add(TweenSettings settings) {
    auto tween = std::make_shared<Tween>(std::move(settings));
    tween->CaptureStart();
    // Read from the tween, since settings has been moved from. The start value is captured before
    // play begins.
    if (tween->settings_.autoplay) {
        tween->playback_.Play();
    }
    // List and caller share ownership, so a held pointer outlives the erase in EndOfFrame.
    tweens_.push_back(tween);
    return tween;
}

int32_t TweenSystem::Kill(const TweenSelector& which) {
    return Each(which, [](Tween& t) {
        t.killed_ = true;
        return true;
    });
}

// The raw pointers own nothing; a killed tween may be freed at the next EndOfFrame, so do not keep
// them across frames.
std::vector<Tween*> TweenSystem::GetTweens() const {
    std::vector<Tween*> out;
    for (const auto& t : tweens_) {
        if (!t->killed_) {
            out.push_back(t.get());
        }
    }
    return out;
}

void TweenSystem::Update(float dt) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // The size is read again on each turn, so an autoplay tween added by a callback is also
        // advanced by dt in this pass. The pointer is copied because that push may reallocate the
        // list.
        const std::shared_ptr<Tween> t = tweens_[i];
        if (t->killed_ || !t->GetState().playing) {
            continue;
        }
        if (t->HasLostTarget()) {
            t->killed_ = true;
            continue;
        }
        const TweenState before = t->GetState();
        const TweenPlayback::Arrival arrival = t->playback_.Advance(dt);
        // An arrival writes the value even if the position fields compare equal, and does so
        // before the callbacks, which thus find the target already updated.
        if (Moved(before, t->GetState()) || arrival != TweenPlayback::Arrival::None) {
            t->Apply();
        }
        if (arrival == TweenPlayback::Arrival::End) {
            // Marked before onComplete runs, so controls issued inside the callback skip this
            // tween. Arriving at the start while playing backwards does not kill it.
            if (t->settings_.autoKill) {
                t->killed_ = true;
            }
            if (t->settings_.onComplete) {
                t->settings_.onComplete();
            }
        } else if (arrival == TweenPlayback::Arrival::Start && t->settings_.onReachStart) {
            t->settings_.onReachStart();
        }
    }
}

void TweenSystem::EndOfFrame() {
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->killed_; }),
                  tweens_.end());
}


int32_t TweenSystem::Complete(const TweenSelector& which, bool withCallbacks) {
    return Each(which, [withCallbacks](Tween& t) {
        if (!t.GetPlayback().Complete()) {
            return false;
        }
        t.Apply();
        // A tween playing backwards completes at its start, where AtEnd is false, so onComplete
        // stays silent; onReachStart is not run from here at all.
        if (withCallbacks && t.GetPlayback().AtEnd() && t.GetSettings().onComplete) {
            t.GetSettings().onComplete();
        }
        return true;
    });
}

int32_t TweenSystem::GoTo(const TweenSelector& which, float seconds, bool andPlay) {
    return Each(which, Controlled([seconds, andPlay](TweenPlayback& p) { return p.GoTo(seconds, andPlay); }));
}

int32_t TweenSystem::Flip(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.Flip(); }));
}

int32_t TweenSystem::Play(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.Play(); }));
}

int32_t TweenSystem::Pause(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.Pause(); }));
}

int32_t TweenSystem::Restart(const TweenSelector& which, bool includeDelay, float newDelay) {
    return Each(which,
                Controlled([includeDelay, newDelay](TweenPlayback& p) { return p.Restart(includeDelay, newDelay); }));
}

int32_t TweenSystem::Rewind(const TweenSelector& which, bool includeDelay) {
    return Each(which, Controlled([includeDelay](TweenPlayback& p) { return p.Rewind(includeDelay); }));
}

int32_t TweenSystem::PlayForward(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.PlayForward(); }));
}

int32_t TweenSystem::PlayBackwards(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.PlayBackwards(); }));
}

int32_t TweenSystem::SmoothRewind(const TweenSelector& which) {
    return Each(which, Controlled([](TweenPlayback& p) { return p.SmoothRewind(); }));
}

} // namespace platform
