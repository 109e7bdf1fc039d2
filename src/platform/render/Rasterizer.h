#pragma once
/// The software renderer: draws a scene's sprites through one camera into an RGBA image of the camera's
/// viewport, with nearest-neighbour sampling at pixel centres and alpha blending, back to front; UI texts go
/// on top.

#include "platform/runtime/Image.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Camera;

class Rasterizer {
public:
    /// Clears `target` to the camera's background colour at its viewport size and draws every active sprite.
    /// Sprites whose corners land axis-aligned at one depth are drawn as rectangles of texel look-ups, with
    /// the same pixels as their two triangles give; `fastSprites` false draws every sprite as triangles
    /// (for comparisons). `target` keeps its buffer when the size stays.
    static void DrawCamera(const Scene& scene, const Camera& camera, Image& target, bool fastSprites = true);
};

} // namespace platform
