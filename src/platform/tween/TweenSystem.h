#pragma once
/// The scene's tweens that run on their own: created with Add, stepped once per frame after the
/// behaviours' Update, and controlled for all tweens or by id or target. Every control returns how many
/// tweens it changed. See docs/tweens.md for what each control does to a tween's state.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/SceneFwd.h"
#include "platform/scene/SceneSystem.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSelector.h"

namespace platform {

class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene) { (void)scene; }

    /// Creates a tween (taking its start value from the target when the settings say so) and, with
    /// autoplay, starts it. The tween stays in the system until killed; hold the pointer to reach it.
    std::shared_ptr<Tween> Add(TweenSettings settings);
    /// Kills the tweens reached; returns how many.
    int32_t Kill(const TweenSelector& which);
    void Kill(Tween& tween) { tween.killed_ = true; }
    /// Live tweens in creation order.
    std::vector<Tween*> GetTweens() const;

    void Update(float dt) override;
    void EndOfFrame() override;

    /// To the end of the current direction, paused; endless tweens are left alone. onComplete runs only
    /// with `withCallbacks`.
    int32_t Complete(const TweenSelector& which, bool withCallbacks = false);
    /// To `seconds` from the start (the end when beyond it), the start delay skipped; paused unless `andPlay`.
    int32_t GoTo(const TweenSelector& which, float seconds, bool andPlay = false);
    int32_t Flip(const TweenSelector& which);
    int32_t Play(const TweenSelector& which);
    int32_t Pause(const TweenSelector& which);
    /// From the start, forward, playing; `newDelay` >= 0 replaces each tween's start delay, -1 keeps it.
    int32_t Restart(const TweenSelector& which, bool includeDelay = true, float newDelay = -1.0f);
    /// To the start, forward, paused.
    int32_t Rewind(const TweenSelector& which, bool includeDelay = true);
    int32_t PlayForward(const TweenSelector& which);
    int32_t PlayBackwards(const TweenSelector& which);
    /// Plays backwards to the start, then stands rewound.
    int32_t SmoothRewind(const TweenSelector& which);

private:
    template <class Control>
    int32_t Each(const TweenSelector& which, Control control);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

} // namespace platform
