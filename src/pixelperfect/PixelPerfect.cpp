/*
 * Keeps the grid size and the camera cache as shared statics, so changing pixelsPerUnit affects
 * every later snap.
 */
#include "pixelperfect/PixelPerfect.h"

#include "pixelperfect/PixelPerfectCamera.h"
#include "platform/math/MathUtil.h"
#include "platform/scene/Scene.h"

namespace game {

float PixelPerfect::pixelsPerUnit = 32.0f;
platform::Ref<PixelPerfectCamera> PixelPerfect::mainCamera_;

PixelPerfectCamera* PixelPerfect::mainCamera(const platform::Scene& scene) {
    if (mainCamera_.IsMissing()) {
        mainCamera_ = scene.FindFirstActive<PixelPerfectCamera>();
    }
    return mainCamera_.Get();
}

platform::Vector3 PixelPerfect::FitToGrid(const platform::Vector3& input, float gridSize) {
    if (gridSize <= 0.0f) {
        gridSize = worldPixelSize();
    }
    // At 32 pixels per unit the step is 0.03125: an x of 0.05 is 1.6 steps, rounds to 2 and
    // becomes 0.0625.
    const float x = gridSize * platform::RoundHalfEven(input.x / gridSize);
    const float y = gridSize * platform::RoundHalfEven(input.y / gridSize);
    return {x, y, input.z};
}

} // namespace game
