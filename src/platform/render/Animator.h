#pragma once
/// Steps the sprite of the SpriteRenderer on the same object through a list of frames while enabled.
/// Disabling it freezes the current frame.
///
/// With an `animation` (a sprite sheet, docs/sprite-sheets.md) it plays the sheet's frames instead, each
/// for its own duration: a named tag forward, reverse or ping-pong, in a loop or once. At the end of every
/// pass of the tag it sends `endEvent` to the state machines on its object and calls the tag-end handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteSheet.h"
#include "platform/scene/Behaviour.h"

namespace platform {

class Animator : public Behaviour {
public:
    /// Frames stepped one by one in an update; a larger catch-up is counted at once.
    static constexpr int32_t kMaxStepsPerUpdate = 1000;

    std::vector<std::shared_ptr<Sprite>> frames;
    float framesPerSecond = 12.0f;  ///< of scaled game time; 0 or less holds the current frame

    std::shared_ptr<SpriteAnimation> animation;  ///< when set, replaces `frames` and `framesPerSecond`
    bool loop = true;                            ///< the tag starts again after its last frame; else it stops there
    std::string endEvent;                        ///< sent at the end of every pass; empty: none

    void Update() override;
    /// Index of the frame shown now (of the sheet's frames when an animation is set).
    int32_t GetFrameIndex() const { return frameIndex_; }

    /// Plays `tag` of the animation's sheet from its first frame (an empty tag: every frame). Returns false,
    /// and logs a warning, when there is no animation or the sheet has no such tag.
    bool Play(const std::string& tag, bool loopTag);
    /// The tag playing or last played ("" for every frame).
    const std::string& GetTag() const { return tag_; }
    /// False once a tag played once has ended.
    bool IsPlaying() const { return playing_; }
    /// Called at the end of every pass with the tag's name, after the event was sent. The handler must not
    /// outlive what it captures; set an empty one to stop.
    void SetTagEndHandler(std::function<void(const std::string& tag)> handler) { tagEndHandler_ = std::move(handler); }

private:
    void UpdateSheet();
    void Restart(const SpriteSheetTag* tag);
    void EndOfPass();

    float elapsed_ = 0.0f;
    int32_t frameIndex_ = 0;

    std::vector<int32_t> sequence_;  // sheet frame indices of one pass
    size_t position_ = 0;
    std::string tag_;
    bool sheetStarted_ = false;
    bool playing_ = false;
    uint32_t plays_ = 0;  // counts Play calls, so that a handler that starts another tag ends the old pass
    std::function<void(const std::string&)> tagEndHandler_;
};

} // namespace platform
