/*
 * Turns the playback's position into a value and writes it to the target. The clock's fraction
 * passes through the easing curve in GetProgress, GetValue blends start and end with it, and Apply
 * hands the result to a callback, transform or sprite colour. CaptureStart replaces the configured
 * start value with the target's present one, so it has to run before the values that should build
 * on it.
 */
#include "platform/tween/Tween.h"

#include "platform/render/SpriteRenderer.h"

namespace platform {

// playback_ reads settings_ after the move, which works because settings_ is declared first and so
// is built first.
Tween::Tween(TweenSettings settings)
    : settings_(std::move(settings)),
      playback_(settings_.duration, settings_.delay, settings_.loops, settings_.loopType) {}

float Tween::GetProgress() const { return EaseValue(settings_.ease, playback_.GetFraction()); }

Vector3 Tween::GetValue() const {
    const float k = GetProgress();
    if (settings_.kind == TweenKind::Float || settings_.kind == TweenKind::Fade) {
        return {settings_.fromValue + (settings_.toValue - settings_.fromValue) * k, 0.0f, 0.0f};
    }
    // Rotations are blended per Euler component, not the shorter way round: from 350 to 10
    // degrees, the halfway value is 180.
    return settings_.from + (settings_.to - settings_.from) * k;
}

bool Tween::HasLostTarget() const { return settings_.kind != TweenKind::Float && settings_.target.IsMissing(); }

// Reads the same property, in the same local or world space, that Apply writes. A fade on an
// object without a SpriteRenderer keeps the configured fromValue.
void Tween::CaptureStart() {
    if (!settings_.fromCurrent) {
        return;
    }
    SceneObject* o = settings_.target.Get();
    if (o == nullptr) {
        return;
    }
    const Transform& t = o->GetTransform();
    switch (settings_.kind) {
    case TweenKind::Move:
        settings_.from = settings_.isLocal ? t.GetLocalPosition() : t.GetPosition();
        break;
    case TweenKind::Rotate:
        settings_.from = settings_.isLocal ? t.GetLocalEulerAngles() : t.GetEulerAngles();
        break;
    case TweenKind::Scale:
        settings_.from = t.GetLocalScale();
        break;
    case TweenKind::Fade:
        if (const auto* r = o->GetComponent<SpriteRenderer>()) {
            settings_.fromValue = r->color.a;
        }
        break;
    case TweenKind::Float:
        break;
    }
}

void Tween::Apply() {
    const Vector3 v = GetValue();
    if (settings_.kind == TweenKind::Float) {
        if (settings_.onUpdate) {
            settings_.onUpdate(v.x);
        }
        return;
    }
    SceneObject* o = settings_.target.Get();
    if (o == nullptr) {
        return;
    }
    Transform& t = o->GetTransform();
    switch (settings_.kind) {
    case TweenKind::Move:
        settings_.isLocal ? t.SetLocalPosition(v) : t.SetPosition(v);
        break;
    case TweenKind::Rotate:
        settings_.isLocal ? t.SetLocalEulerAngles(v) : t.SetEulerAngles(v);
        break;
    case TweenKind::Scale:
        t.SetLocalScale(v);
        break;
    case TweenKind::Fade:
        if (auto* r = o->GetComponent<SpriteRenderer>()) {
            r->color.a = v.x;
        }
        break;
    case TweenKind::Float:
        break;
    }
}

} // namespace platform
