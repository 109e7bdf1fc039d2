#include "platform/tween/TweenBehaviour.h"

#include "platform/fsm/StateMachine.h"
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
    // Looked up on arrival, so that machines and targets made or destroyed since are seen as they are.
    const bool ownObject = !eventTarget;
    auto send = [this, ownObject](const std::string& event) {
        SceneObject* to = ownObject ? &GetSceneObject() : eventTarget.Get();
        if (event.empty() || to == nullptr) {
            return;  // no event, or the object it was meant for is gone
        }
        for (StateMachine* m : to->GetComponents<StateMachine>()) {
            m->SendEvent(event);
        }
    };
    s.onComplete = [send, this] { send(endEvent); };
    s.onReachStart = [send, this] { send(startEvent); };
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
