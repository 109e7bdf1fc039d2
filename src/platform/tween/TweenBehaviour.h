#pragma once
/// A tween set up in a scene file (type "Tween"): on Start it adds one tween to the scene's TweenSystem,
/// animating `target` (or its own object); destroying the component kills the tween. It can tell state
/// machines when the tween arrives at its end or, playing backwards, at its start.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/tween/TweenSettings.h"

namespace platform {

class Tween;

class TweenBehaviour : public Behaviour {
public:
    TweenKind kind = TweenKind::Move;
    float duration = 1.0f;
    float delay = 0.0f;
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    std::string id;
    Ref<SceneObject> idObject;
    Ref<SceneObject> target;  ///< none: this component's own object
    Vector3 from;
    Vector3 to;
    float fromValue = 0.0f;
    float toValue = 1.0f;
    bool fromCurrent = true;
    bool isLocal = false;
    bool autoplay = true;
    std::string endEvent;        ///< sent on arrival at the end; empty: none
    std::string startEvent;      ///< sent on arrival back at the start; empty: none
    Ref<SceneObject> eventTarget;  ///< whose state machines get the events; none: this object

    void Start() override;
    void OnDestroy() override;

    /// The tween once started; nullptr before Start and after it was killed.
    Tween* GetTween() const;

private:
    std::weak_ptr<Tween> tween_;
};

} // namespace platform
