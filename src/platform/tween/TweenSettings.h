#pragma once
/// Everything a tween is created from: what it animates, from where to where, its timing, and how it is
/// found again (a text id, an object id, its target). Defaults in one place.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenPlayback.h"

namespace platform {

enum class TweenKind : int32_t {
    Move,    ///< the target's position (world, or local with isLocal)
    Rotate,  ///< the target's Euler angles in degrees, interpolated as numbers (so 0 to 720 spins twice)
    Scale,   ///< the target's local scale
    Float,   ///< a number handed to onUpdate
    Fade,    ///< the alpha of the target's SpriteRenderer colour
};

struct TweenSettings {
    TweenKind kind = TweenKind::Move;
    Ref<SceneObject> target;           ///< the animated object; Float tweens need none
    std::string id;                    ///< text id; empty: the tween has no text id
    Ref<SceneObject> idObject;         ///< object id; none: the tween has no object id
    Vector3 from;                      ///< Move, Rotate, Scale
    Vector3 to;
    float fromValue = 0.0f;            ///< Float, Fade
    float toValue = 1.0f;
    bool fromCurrent = true;           ///< take the start value from the target when the tween is added
    bool isLocal = false;              ///< Move and Rotate in the parent's coordinates
    float duration = 1.0f;             ///< seconds per loop
    float delay = 0.0f;                ///< seconds waited before the first loop
    int32_t loops = 1;                 ///< < 0: forever; 0 counts as 1
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Linear;
    bool autoplay = true;              ///< starts playing (its delay first) when added
    bool autoKill = false;             ///< removed once it plays to its end; kept by default so it can replay
    std::function<void(float)> onUpdate;  ///< Float: every new value
    std::function<void()> onComplete;     ///< when playing forward reaches the end
    std::function<void()> onReachStart;   ///< when playing backwards reaches the start
};

} // namespace platform
