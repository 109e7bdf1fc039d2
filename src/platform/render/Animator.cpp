#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace platform {

void Animator::Update() {
    if (frames.empty() || !(framesPerSecond > 0.0f)) {
        return;
    }
    elapsed_ += GetEngine().GetTime().GetDeltaTime();
    const float frameLength = 1.0f / framesPerSecond;
    const int32_t count = static_cast<int32_t>(frames.size());
    if (!(frameLength > 0.0f) || !std::isfinite(elapsed_)) {
        elapsed_ = 0.0f;  // an infinite rate or clock: no frame length to step by
    }
    // Frame by frame, as the clock ran, for any sane rate; past that, the subtraction can be too small to
    // change the elapsed time, so the rest is counted in one step.
    int32_t steps = 0;
    while (frameLength > 0.0f && elapsed_ >= frameLength && steps < kMaxStepsPerUpdate) {
        elapsed_ -= frameLength;
        frameIndex_ = (frameIndex_ + 1) % count;
        ++steps;
    }
    if (frameLength > 0.0f && elapsed_ >= frameLength) {
        const float whole = std::floor(elapsed_ / frameLength);
        if (std::isfinite(whole)) {
            const auto more = static_cast<int32_t>(std::fmod(whole, static_cast<float>(count)));
            frameIndex_ = (frameIndex_ + more) % count;
        }
        const float rest = std::isfinite(whole) ? elapsed_ - whole * frameLength : 0.0f;
        elapsed_ = std::clamp(rest, 0.0f, std::nextafter(frameLength, 0.0f));
    }
    if (auto* renderer = GetSceneObject().GetComponent<SpriteRenderer>()) {
        renderer->sprite = frames[static_cast<size_t>(frameIndex_)];
    }
}

} // namespace platform
