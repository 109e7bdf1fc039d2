#pragma once
/// Steps the sprite of the SpriteRenderer on the same object through a list of frames while enabled.
/// Disabling it freezes the current frame.

#include <memory>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Animator : public Behaviour {
public:
    /// Frames stepped one by one in an update; a larger catch-up is counted at once.
    static constexpr int32_t kMaxStepsPerUpdate = 1000;

    std::vector<std::shared_ptr<Sprite>> frames;
    float framesPerSecond = 12.0f;  ///< of scaled game time; 0 or less holds the current frame

    void Update() override;
    /// Index of the frame shown now.
    int32_t GetFrameIndex() const { return frameIndex_; }

private:
    float elapsed_ = 0.0f;
    int32_t frameIndex_ = 0;
};

} // namespace platform
