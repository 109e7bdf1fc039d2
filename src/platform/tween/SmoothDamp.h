#pragma once
/// The critically damped smoothing step the per-frame update package moves and turns with: one step of
/// `dt` seconds toward a target, starting from rest (velocity 0) on every call. See docs/tweens.md.

namespace platform {

class SmoothDamp {
public:
    /// Shortest smoothing time used; smaller, negative or NaN times are raised to it (a jump to the target).
    static constexpr float kMinSmoothTime = 0.0001f;

    /// One step from `current` toward `target` with smoothing time `smoothTime` seconds. Never overshoots;
    /// a `dt` of 0, negative or NaN returns `current`.
    static float Step(float current, float target, float smoothTime, float dt);
    /// The same for an angle in degrees, moving the shorter way round (the result is not wrapped).
    static float StepAngle(float current, float target, float smoothTime, float dt);
    /// Signed shortest turn in degrees from `current` to `target`, in (-180, 180].
    static float DeltaAngle(float current, float target);
};

} // namespace platform
