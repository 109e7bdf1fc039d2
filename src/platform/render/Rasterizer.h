#pragma once
/// The software renderer: draws a scene's sprites through one camera into an RGBA image of the camera's
/// viewport, with nearest-neighbour sampling at pixel centres and alpha blending, back to front; UI texts go
/// on top.

#include "platform/render/Image.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

class Camera;

class Rasterizer {
public:
    /// Clears `target` to the camera's background colour at its viewport size and draws every active sprite.
    static void DrawCamera(const Scene& scene, const Camera& camera, Image& target);
};

} // namespace platform
