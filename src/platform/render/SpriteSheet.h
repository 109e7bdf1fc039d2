#pragma once
/// Frames cut from one image with their durations, and named runs of frames (tags) with a play direction:
/// what the pixel-art editors' JSON export describes. Loaded by SpriteSheetFile; shared, read-only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace platform {

enum class TagDirection { Forward, Reverse, PingPong, PingPongReverse };

struct SpriteSheetFrame {
    std::string name;                ///< the file's frame key or "filename"
    std::shared_ptr<Sprite> sprite;  ///< rectangle y up from the image's bottom row; pivot from the slices
    float duration = 0.1f;           ///< seconds of scaled game time, greater than 0
};

struct SpriteSheetTag {
    std::string name;
    int32_t from = 0;  ///< first frame index, inclusive
    int32_t to = 0;    ///< last frame index, inclusive, not below `from`
    TagDirection direction = TagDirection::Forward;
};

struct SpriteSheet {
    std::string path;  ///< as the scene names it, for dumps
    std::vector<SpriteSheetFrame> frames;
    std::vector<SpriteSheetTag> tags;

    /// The tag of that name, or nullptr.
    const SpriteSheetTag* FindTag(const std::string& tagName) const {
        for (const auto& t : tags) {
            if (t.name == tagName) {
                return &t;
            }
        }
        return nullptr;
    }
    /// Frame indices of one pass of a tag (every frame forward for nullptr). A ping-pong pass played in a
    /// loop leaves out its last frame, which the next pass starts with; played once it ends where it began.
    std::vector<int32_t> Sequence(const SpriteSheetTag* tag, bool loop) const;
};

/// What an Animator plays: a sheet and the tag it starts with (empty: every frame of the sheet, forward).
struct SpriteAnimation {
    std::shared_ptr<const SpriteSheet> sheet;
    std::string tag;
};

} // namespace platform
