#pragma once
/// Snaps its object's position to the art-pixel grid of a pixel-perfect camera, places it at the depth of
/// its parallax layer under a perspective camera, and scales it so that one pixel covers whole art pixels.
/// Unlike the camera, it writes the snapped position and scale into the transform and leaves them there.
///
/// Choices where the rules leave room: a `Smooth` object with no camera at all uses a zoom of 1 (one art
/// pixel); a zoom below 1 counts as 1; a camera controller without a camera counts as orthographic.

#include <cstdint>

#include "pixelperfect/PixelPerfectCamera.h"
#include "pixelperfect/PixelPerfectFitType.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace game {

class PixelPerfectObject : public platform::Behaviour {
public:
    platform::Ref<PixelPerfectCamera> pixelPerfectCamera;
    PixelPerfectFitType fitType = PixelPerfectFitType::Retro;
    int32_t parallaxLayer = 0;
    int32_t pixelScale = 1;
    bool runContinously = true;
    bool useParentTransform = false;
    bool displayGrid = false;

    platform::Vector2 spriteOrigin;
    platform::Vector2 fixedSpriteOrigin;
    platform::Vector2 fixedSpriteCenter;
    platform::Vector2 pixelCorrection;

    void OnEnable() override;
    void LateUpdate() override;

    /// The full snap: find the camera, then position, then scale.
    void SetPixelPerfect();

protected:
    virtual float GetTransformScaleFactor();
    virtual platform::Vector2 GetPivotToCenter();
    virtual platform::Vector2 GetCenterToOrigin();

    /// Grid step in art pixels.
    float pixelCompoundScale();
    platform::Vector2 GetPivotToOrigin();
    void FindPixelPerfectCamera();
    void SetPixelPerfectPosition();
    void SetPixelPerfectScale();
    float GetPixelPerfectDepth();
    /// The camera exists and its camera is not orthographic.
    bool IsPerspective();
};

} // namespace game
