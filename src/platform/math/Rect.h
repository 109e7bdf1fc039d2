#pragma once
/// An axis-aligned rectangle given by its lower-left corner and its size.

namespace platform {

struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace platform
