#include "platform/render/Animator.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace platform {

void Animator::Update() {
    if (frames.empty() || !(framesPerSecond > 0.0f)) {
        return;
    }
    elapsed_ += GetEngine().GetTime().GetDeltaTime();
    const float frameLength = 1.0f / framesPerSecond;
    while (elapsed_ >= frameLength) {
        elapsed_ -= frameLength;
        frameIndex_ = (frameIndex_ + 1) % static_cast<int32_t>(frames.size());
    }
    if (auto* renderer = GetSceneObject().GetComponent<SpriteRenderer>()) {
        renderer->sprite = frames[static_cast<size_t>(frameIndex_)];
    }
}

} // namespace platform
