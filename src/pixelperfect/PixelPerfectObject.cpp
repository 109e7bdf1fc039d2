/*
 * Snaps an object along one of two paths that must agree: a fast one in SetPixelPerfect that works
 * from the kept record, and a full one through SetPixelPerfectPosition and SetPixelPerfectScale.
 * Each snap resolves the camera, gathers the inputs into a key and, on the fast path, refills the
 * record only when the key differs. Virtual methods supply the pivot offset and the scale factor,
 * so whatever an override reads must also reach the key through FillSpriteKey. A change to the
 * arithmetic of one path needs the same change in the other.
 */
#include "pixelperfect/PixelPerfectObject.h"

#include <cstring>

#include "pixelperfect/PixelPerfect.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

void PixelPerfectObject::OnEnable() { SetPixelPerfect(); }

void PixelPerfectObject::LateUpdate() {
    if (runContinously) {
        SetPixelPerfect();
    }
}

void PixelPerfectObject::SetPixelPerfect() {
    // Each reference is resolved once per snap; a missing camera is looked for again, as before.
    PixelPerfectCamera* camera = pixelPerfectCamera.Get();
    if (!camera) {
        FindPixelPerfectCamera();
        camera = pixelPerfectCamera.Get();
    }
    bool perspective = false;
    if (camera) {
        const platform::Camera* cam = camera->normalCamera();
        perspective = cam && !cam->orthographic;
    }
    SnapKey key;
    key.flags = (camera ? kHasCamera : 0u) | (perspective ? kPerspective : 0u);
    // Smooth without a camera reads the scene's main camera; rare enough to take the full path.
    if (camera || fitType == PixelPerfectFitType::Retro) {
        key.flags |= kCacheable;
    }
    // Stays 0 without perspective, so an orthographic camera moving in z does not force the record
    // to be refilled.
    key.cameraDepth = perspective ? camera->GetCameraDepth() : 0.0f;
    key.zoom = camera ? camera->SafeZoom() : 0;
    key.pixelsPerUnit = PixelPerfect::pixelsPerUnit;
    key.fitType = static_cast<int32_t>(fitType);
    key.parallaxLayer = parallaxLayer;
    key.pixelScale = pixelScale;
    FillSpriteKey(key);
    if (!(key.flags & kCacheable)) {
        snap_.valid = false;
        SetPixelPerfectPosition();
        SetPixelPerfectScale();
        return;
    }
    if (!snap_.valid || std::memcmp(&key, &snap_.key, sizeof key) != 0) {
        snap_.key = key;
        snap_.pivotToOrigin = GetPivotToOrigin();
        snap_.grid = PixelPerfect::worldPixelSize() * pixelCompoundScale();
        snap_.layerDepth = perspective ? camera->GetParallaxLayerDepth(parallaxLayer) : 0.0f;
        snap_.scaleFactor = GetTransformScaleFactor();
        snap_.valid = true;
    }

    // The same steps as SetPixelPerfectPosition and SetPixelPerfectScale, on the kept quantities.
    platform::SceneObject& owner = GetSceneObject();
    platform::Transform& t = owner.GetTransform();
    // Starting from the parent's position keeps the correction of the previous snap out of this
    // one.
    if (useParentTransform) {
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    // A root's world position is its local one, read and written without the hierarchy walk.
    const bool root = owner.GetParent() == nullptr;
    const Vector3 current = root ? t.GetLocalPosition() : t.GetPosition();
    const float depth = perspective ? snap_.layerDepth : current.z;
    const Vector2 xy{current.x, current.y};
    const Vector2 p2o = snap_.pivotToOrigin;
    spriteOrigin = xy + p2o;
    // The origin is snapped, not the position. With x 1.01, a pivot-to-origin of 0.015625 and a
    // step of 0.03125, the origin 1.025625 snaps to 1.03125; the correction is 0.005625 and the
    // object ends at 1.015625, half a step off the grid, with its origin on it.
    const Vector3 fixed = PixelPerfect::FitToGrid({spriteOrigin.x, spriteOrigin.y, 0.0f}, snap_.grid);
    fixedSpriteOrigin = {fixed.x, fixed.y};
    fixedSpriteCenter = fixedSpriteOrigin - p2o;
    pixelCorrection = fixedSpriteCenter - xy;
    const Vector3 s = t.GetLocalScale();
    const float factor = snap_.scaleFactor;
    // Only the sign of the old scale survives, so a flipped object stays flipped; a scale of 0
    // counts as positive.
    const float sx = s.x < 0.0f ? -1.0f : 1.0f;
    const float sy = s.y < 0.0f ? -1.0f : 1.0f;
    if (root) {
        t.SetLocalPosition({current.x + pixelCorrection.x, current.y + pixelCorrection.y, depth});
    } else {
        // Below a parent the world position does not round-trip exactly: read back what was stored.
        t.SetPosition({current.x, current.y, depth});
        const Vector3 placed = t.GetPosition();
        t.SetPosition({placed.x + pixelCorrection.x, placed.y + pixelCorrection.y, depth});
    }
    t.SetLocalScale({sx * factor, sy * factor, 1.0f * factor});
}

void PixelPerfectObject::FindPixelPerfectCamera() {
    // A reference that still resolves is kept, so an assigned camera is not replaced by the first
    // active one.
    if (pixelPerfectCamera.IsMissing()) {
        pixelPerfectCamera = GetScene().FindFirstActive<PixelPerfectCamera>();
    }
}

bool PixelPerfectObject::IsPerspective() {
    PixelPerfectCamera* camera = pixelPerfectCamera.Get();
    if (!camera) {
        return false;
    }
    platform::Camera* cam = camera->normalCamera();
    return cam && !cam->orthographic;
}

float PixelPerfectObject::pixelCompoundScale() {
    PixelPerfectCamera* camera = pixelPerfectCamera.Get();
    if (camera) {
        if (fitType == PixelPerfectFitType::Retro) {
            // Pixel scale 2 on layer 1 gives 2 * 2 = 4 art pixels per step.
            return static_cast<float>(pixelScale) * camera->GetParallaxLayerScale(parallaxLayer);
        }
        // One screen pixel, widened by the layer: layer 1 at zoom 4 gives 2 / 4 = 0.5 art pixel.
        // pixelScale plays no part here.
        return static_cast<float>(parallaxLayer + 1) / static_cast<float>(camera->SafeZoom());
    }
    if (fitType == PixelPerfectFitType::Retro) {
        return static_cast<float>(pixelScale);
    }
    PixelPerfectCamera* main = PixelPerfect::mainCamera(GetScene());
    return 1.0f / static_cast<float>(main ? main->SafeZoom() : 1);
}

float PixelPerfectObject::GetPixelPerfectDepth() {
    if (IsPerspective()) {
        // IsPerspective returned true only after resolving this reference, so it is used without
        // another test.
        return pixelPerfectCamera->GetParallaxLayerDepth(parallaxLayer);
    }
    return GetTransform().GetPosition().z;
}

Vector2 PixelPerfectObject::GetPivotToOrigin() { return GetPivotToCenter() + GetCenterToOrigin(); }

void PixelPerfectObject::SetPixelPerfectPosition() {
    platform::Transform& t = GetTransform();
    if (useParentTransform) {
        t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
    const Vector3 current = t.GetPosition();
    // Without perspective this returns the present z, so the write below leaves the depth as it
    // was.
    const float depth = GetPixelPerfectDepth();
    t.SetPosition({current.x, current.y, depth});
    const Vector2 xy{current.x, current.y};
    spriteOrigin = xy + GetPivotToOrigin();
    const Vector3 fixed =
        PixelPerfect::FitToGrid({spriteOrigin.x, spriteOrigin.y, 0.0f}, PixelPerfect::worldPixelSize() * pixelCompoundScale());
    fixedSpriteOrigin = {fixed.x, fixed.y};
    fixedSpriteCenter = fixedSpriteOrigin - GetPivotToOrigin();
    pixelCorrection = fixedSpriteCenter - xy;
    const Vector3 placed = t.GetPosition();
    t.SetPosition({placed.x + pixelCorrection.x, placed.y + pixelCorrection.y, depth});
}

void PixelPerfectObject::SetPixelPerfectScale() {
    platform::Transform& t = GetTransform();
    const Vector3 s = t.GetLocalScale();
    const float factor = GetTransformScaleFactor();
    const float sx = s.x < 0.0f ? -1.0f : 1.0f;
    const float sy = s.y < 0.0f ? -1.0f : 1.0f;
    t.SetLocalScale({sx * factor, sy * factor, 1.0f * factor});
}

// The product of pixelsPerUnit and the pixel size is 1 up to rounding, so the factor comes to
// pixelScale times layer + 1: pixel scale 2 on layer 1 gives 4. Under a perspective camera the
// layer part makes up for the greater distance; without a camera controller it is left out.
float PixelPerfectObject::GetTransformScaleFactor() {
    const float a = pixelPerfectCamera ? static_cast<float>(parallaxLayer + 1) : 1.0f;
    return a * (PixelPerfect::pixelsPerUnit * PixelPerfect::worldPixelSize() * static_cast<float>(pixelScale));
}

// Together with a zero GetCenterToOrigin, this makes the transform's position itself the snapped
// point; an override moves that point.
Vector2 PixelPerfectObject::GetPivotToCenter() { return {0.0f, 0.0f}; }

Vector2 PixelPerfectObject::GetCenterToOrigin() { return {0.0f, 0.0f}; }

} // namespace game
