/*
 * Advances the clocks by one scaled frame; a capture rate overrides frameDelta_, so 50 gives 0.02
 * seconds.
 */
#include "platform/runtime/Time.h"

namespace platform {

void Time::BeginFrame() {
    unscaledDeltaTime_ = captureFrameRate_ > 0 ? 1.0f / static_cast<float>(captureFrameRate_) : frameDelta_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    frameDeltaScaled_ = deltaTime_;
    time_ += deltaTime_;
    timeSinceSceneLoad_ += deltaTime_;
    ++frameCount_;
}

} // namespace platform
