#include "actions/tween/TweenControls.h"

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace game {

using platform::TweenSelector;
using platform::TweenSystem;

void TweenControls::Reset() {
    tag = platform::StringParameter();
    orInputID = platform::StringParameter();
    sceneNode = platform::SceneObjectParameter();
    setComplete = false;
    goToTime = 0.0f;
    setFlip = false;
    play = false;
    pause = false;
    restart = false;
    rewind = false;
    smoothRewind = false;
    forward = false;
    backwards = false;
}

std::optional<TweenSelector> TweenControls::Selection() const {
    switch (tagType) {
    case ControlsSelect::All:
        return TweenSelector::All();
    case ControlsSelect::ByTagId:
        return TweenSelector::Id(tag.GetValue());  // none reads "", which reaches no tween
    case ControlsSelect::ById:
        return TweenSelector::Id(orInputID.GetValue());
    case ControlsSelect::BySceneNodeId:
        return TweenSelector::Object(sceneNode.GetValue());  // none or destroyed: no tween
    }
    return std::nullopt;
}

void TweenControls::Setup() {
    TweenSystem* tweens = GetOwner().GetScene().FindSystem<TweenSystem>();
    if (tweens == nullptr) {
        return;  // no tween was ever made in this scene
    }
    // The selection and every control are read afresh for each call: an earlier call may run code
    // (callbacks) that changes them.
    auto run = [&](const platform::BoolParameter& flag, auto call) {
        if (flag.GetValue()) {
            if (auto which = Selection()) {
                call(*tweens, *which);
            }
        }
    };
    run(setComplete, [](TweenSystem& t, const TweenSelector& w) { t.Complete(w, false); });
    if (goToTime.GetValue() > 0.0f) {
        if (auto which = Selection()) {
            tweens->GoTo(*which, goToTime.GetValue(), false);
        }
    }
    run(setFlip, [](TweenSystem& t, const TweenSelector& w) { t.Flip(w); });
    run(play, [](TweenSystem& t, const TweenSelector& w) { t.Play(w); });
    run(pause, [](TweenSystem& t, const TweenSelector& w) { t.Pause(w); });
    run(restart, [](TweenSystem& t, const TweenSelector& w) { t.Restart(w, true, -1.0f); });
    run(rewind, [](TweenSystem& t, const TweenSelector& w) { t.Rewind(w, true); });
    run(forward, [](TweenSystem& t, const TweenSelector& w) { t.PlayForward(w); });
    run(backwards, [](TweenSystem& t, const TweenSelector& w) { t.PlayBackwards(w); });
    run(smoothRewind, [](TweenSystem& t, const TweenSelector& w) { t.SmoothRewind(w); });
}

void TweenControls::OnEnter() {
    Setup();
    if (resetOnExit.GetValue()) {
        // Constants replace the controls: a bound control loses its binding (the variable keeps its value),
        // so later entries run no control until the parameters are set again.
        setComplete.SetConstant(false);
        goToTime.SetConstant(0.0f);
        setFlip.SetConstant(false);
        play.SetConstant(false);
        pause.SetConstant(false);
        restart.SetConstant(false);
        rewind.SetConstant(false);
        forward.SetConstant(false);
        backwards.SetConstant(false);
        smoothRewind.SetConstant(false);
    }
    Finish();
}

} // namespace game
