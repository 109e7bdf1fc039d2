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

    /// The full snap: find the camera, then position, then scale. The quantities that stay put from frame
    /// to frame (pivot-to-origin, grid step, layer depth, scale factor) are kept in a record and worked out
    /// again only when one of their inputs changed; the results are the same floats, bit for bit.
    void SetPixelPerfect();

protected:
    /// Every input of the kept quantities, by value, so that equal keys give equal quantities. All fields
    /// are four bytes wide (no padding): keys compare as bytes, which also tells -0 from 0.
    struct SnapKey {
        uint32_t flags = 0;  // kHasCamera, kPerspective, kCacheable
        float cameraDepth = 0.0f;
        int32_t zoom = 0;
        float pixelsPerUnit = 0.0f;
        int32_t fitType = 0;
        int32_t parallaxLayer = 0;
        int32_t pixelScale = 0;
        float sprite[7] = {};  // rect x, y, width, height, pivot x, y, pixels per unit; all 0 without one
        uint32_t hasSprite = 0;
    };
    static constexpr uint32_t kHasCamera = 1;
    static constexpr uint32_t kPerspective = 2;
    static constexpr uint32_t kCacheable = 4;
    /// Adds what the pivot-to-origin and the scale factor read beyond the object's own fields.
    virtual void FillSpriteKey(SnapKey& key) { (void)key; }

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

private:
    struct SnapRecord {
        SnapKey key;
        bool valid = false;
        platform::Vector2 pivotToOrigin;
        float grid = 0.0f;
        float layerDepth = 0.0f;
        float scaleFactor = 0.0f;
    };
    SnapRecord snap_;
};

} // namespace game
