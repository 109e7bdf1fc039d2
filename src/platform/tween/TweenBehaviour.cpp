#include "platform/tween/TweenBehaviour.h"

#include "platform/scene/Scene.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

void TweenBehaviour::Start() {
    TweenSettings s;
    s.kind = kind;
    s.target = target ? target.Get() : &GetSceneObject();
    s.id = id;
    s.idObject = idObject;
    s.from = from;
    s.to = to;
    s.fromValue = fromValue;
    s.toValue = toValue;
    s.fromCurrent = fromCurrent;
    s.isLocal = isLocal;
    s.duration = duration;
    s.delay = delay;
    s.loops = loops;
    s.loopType = loopType;
    s.ease = ease;
    s.autoplay = autoplay;
    tween_ = GetScene().GetSystem<TweenSystem>().Add(std::move(s));
}

void TweenBehaviour::OnDestroy() {
    if (auto t = tween_.lock()) {
        if (TweenSystem* system = GetScene().FindSystem<TweenSystem>()) {
            system->Kill(*t);
        }
    }
}

Tween* TweenBehaviour::GetTween() const {
    auto t = tween_.lock();
    return t && !t->IsKilled() ? t.get() : nullptr;
}

} // namespace platform
