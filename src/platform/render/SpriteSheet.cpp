#include "platform/render/SpriteSheet.h"

#include <algorithm>

namespace platform {

std::vector<int32_t> SpriteSheet::Sequence(const SpriteSheetTag* tag, bool loop) const {
    const int32_t from = tag ? tag->from : 0;
    const int32_t to = tag ? tag->to : static_cast<int32_t>(frames.size()) - 1;
    const TagDirection direction = tag ? tag->direction : TagDirection::Forward;
    std::vector<int32_t> forward;
    for (int32_t i = from; i <= to; ++i) {
        forward.push_back(i);
    }
    if (direction == TagDirection::Reverse || direction == TagDirection::PingPongReverse) {
        std::reverse(forward.begin(), forward.end());
    }
    if ((direction == TagDirection::PingPong || direction == TagDirection::PingPongReverse) && forward.size() > 1) {
        // The way back leaves out the turning frame; a loop also leaves out the first, which comes next.
        const size_t n = forward.size();
        for (size_t i = n - 1; i-- > (loop ? 1u : 0u);) {
            forward.push_back(forward[i]);
        }
    }
    return forward;
}

} // namespace platform
