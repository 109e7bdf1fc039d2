#include "platform/tween/SmoothDamp.h"

#include <cmath>

#include "platform/math/MathUtil.h"

namespace platform {

float SmoothDamp::Step(float current, float target, float smoothTime, float dt) {
    if (!(dt > 0.0f)) {
        return current;
    }
    const float st = smoothTime > kMinSmoothTime ? smoothTime : kMinSmoothTime;  // also catches NaN
    const float omega = 2.0f / st;
    const float x = omega * dt;
    // Rational approximation of exp(-x), good to a fraction of a percent for the x a frame gives.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = omega * change * dt;  // (velocity + omega * change) * dt with velocity 0
    float out = target + (change + temp) * decay;
    if (!std::isfinite(out) && std::isfinite(target)) {
        return target;  // an enormous step: x overflowed
    }
    // Rounding must not carry the value past the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
    }
    return out;
}

float SmoothDamp::DeltaAngle(float current, float target) {
    float d = Repeat360(target - current);
    if (d > 180.0f) {
        d -= 360.0f;
    }
    return d;
}

float SmoothDamp::StepAngle(float current, float target, float smoothTime, float dt) {
    return Step(current, current + DeltaAngle(current, target), smoothTime, dt);
}

} // namespace platform
