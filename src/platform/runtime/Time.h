#pragma once
/// Frame timing: delta time, game time, time since the scene was loaded, time scale, fixed step, target and
/// capture frame rates. Owned by the Engine, which advances it once per frame.

#include <cstdint>

namespace platform {

class Time {
public:
    /// Scaled seconds of the current frame (the fixed step while fixed steps run).
    float GetDeltaTime() const { return deltaTime_; }
    float GetUnscaledDeltaTime() const { return unscaledDeltaTime_; }
    /// Scaled seconds of game time since the engine started (the clock the time scale slows and stops).
    float GetTime() const { return static_cast<float>(time_); }
    /// Scaled seconds since the current scene was loaded.
    float GetTimeSinceSceneLoad() const { return static_cast<float>(timeSinceSceneLoad_); }
    int64_t GetFrameCount() const { return frameCount_; }

    float GetTimeScale() const { return timeScale_; }
    /// Negative scales are treated as 0.
    void SetTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    float GetFixedDeltaTime() const { return fixedDeltaTime_; }
    /// Non-positive steps are ignored.
    void SetFixedDeltaTime(float step) {
        if (step > 0.0f) {
            fixedDeltaTime_ = step;
        }
    }
    /// Frames per second the window paces to; -1 (the default) means unpaced.
    int GetTargetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    /// While greater than 0, every frame advances game time by exactly 1 / rate (times the time scale),
    /// whatever the wall clock says. 0 or less means off.
    int GetCaptureFrameRate() const { return captureFrameRate_; }
    void SetCaptureFrameRate(int fps) { captureFrameRate_ = fps; }

    /// Frame length when no capture frame rate is set (headless: from the command line).
    float GetFrameDelta() const { return frameDelta_; }
    void SetFrameDelta(float seconds) {
        if (seconds > 0.0f) {
            frameDelta_ = seconds;
        }
    }

    /// This frame's scaled delta, also while the fixed steps run.
    float GetFrameDeltaScaled() const { return frameDeltaScaled_; }

    /// Engine internals: start a frame, and switch delta time around the fixed steps.
    void BeginFrame();
    void SetDeltaTimeForPhase(float dt) { deltaTime_ = dt; }
    void RestartSceneClock() { timeSinceSceneLoad_ = 0.0; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float frameDeltaScaled_ = 0.0f;
    double time_ = 0.0;
    double timeSinceSceneLoad_ = 0.0;
    int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
    int targetFrameRate_ = -1;
    int captureFrameRate_ = 0;
    float frameDelta_ = 1.0f / 60.0f;
};

} // namespace platform
