#pragma once
/// One tween that runs on its own: its settings, its clock (TweenPlayback) and the value it writes to its
/// target. Created, stepped and controlled by the scene's TweenSystem.

#include <string>

#include "platform/tween/TweenPlayback.h"
#include "platform/tween/TweenSettings.h"

namespace platform {

class Tween {
public:
    explicit Tween(TweenSettings settings);

    const TweenSettings& GetSettings() const { return settings_; }
    const TweenPlayback& GetPlayback() const { return playback_; }
    TweenPlayback& GetPlayback() { return playback_; }
    const TweenState& GetState() const { return playback_.GetState(); }
    /// Killed tweens are skipped by everything and released at the end of the frame.
    bool IsKilled() const { return killed_; }

    /// Eased fraction from start to end value at the current position.
    float GetProgress() const;
    /// The value at the current position (Float and Fade: in x).
    Vector3 GetValue() const;

    /// Needs a target object and that object is gone.
    bool HasLostTarget() const;
    /// Writes the value at the current position to the target.
    void Apply();

private:
    friend class TweenSystem;
    void CaptureStart();

    TweenSettings settings_;
    TweenPlayback playback_;
    bool killed_ = false;
};

} // namespace platform
