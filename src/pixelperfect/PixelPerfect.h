#pragma once
/// The art-pixel grid shared by the pixel-perfect camera, objects and sprites: its size and the snapping rule.

#include "platform/math/Vector3.h"
#include "platform/scene/Ref.h"

namespace platform {
class Scene;
}

namespace game {

class PixelPerfectCamera;

class PixelPerfect {
public:
    PixelPerfect() = delete;

    /// Art pixels per world unit; must stay positive.
    static float pixelsPerUnit;

    /// Side of one art pixel in world units: 1 / pixelsPerUnit, computed on every read.
    static float worldPixelSize() { return 1.0f / pixelsPerUnit; }

    /// The cached scene's pixel-perfect camera; when the cache is missing, the first active one in `scene`
    /// (possibly none) is found and cached.
    static PixelPerfectCamera* mainCamera(const platform::Scene& scene);

    /// Snaps x and y to multiples of `gridSize` (one art pixel for 0 or less), halves to the even
    /// neighbour; z passes through.
    static platform::Vector3 FitToGrid(const platform::Vector3& input, float gridSize = 0.0f);

private:
    static platform::Ref<PixelPerfectCamera> mainCamera_;
};

} // namespace game
