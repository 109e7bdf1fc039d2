/*
 * Turns the display height and zoom settings into a camera size and two positions, then swaps
 * between those positions around rendering. LateUpdate runs the chain: the zoom search sets
 * cameraZoom, the size step uses it, and the position step reads it through VectorToOrigin, so
 * size must come before position. OnPreRender and OnPostRender only write the stored positions
 * into the transform and depend on an earlier calculation. OnRenderImage hands the same cameraZoom
 * to the shader, which keeps the enlargement in step with the camera size.
 */
#include "pixelperfect/PixelPerfectCamera.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "pixelperfect/PixelPerfect.h"
#include "pixelperfect/PixelPerfectHSBColor.h"
#include "platform/math/MathUtil.h"
#include "platform/render/ShaderRegistry.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/SceneObject.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

platform::Camera* PixelPerfectCamera::FindNormalCamera() {
    camera_ = GetSceneObject().GetComponent<platform::Camera>();
    return camera_.Get();
}

float PixelPerfectCamera::GetCameraDepth() const {
    // Read on every snap: a root camera's world position is its local one, without the hierarchy walk.
    const platform::SceneObject& owner = GetSceneObject();
    const platform::Transform& t = owner.GetTransform();
    return std::fabs(owner.GetParent() ? t.GetPosition().z : t.GetLocalPosition().z);
}

float PixelPerfectCamera::GetParallaxLayerScale(int32_t parallaxLayerIndex) const {
    return static_cast<float>(parallaxLayerIndex + 1);
}

float PixelPerfectCamera::GetParallaxLayerDepth(int32_t parallaxLayerIndex) const {
    // With a camera depth of 10, layer 2 lies at z 20; seen from z -10 that is 30 away, three
    // times the distance of layer 0, which matches its layer scale of 3.
    return static_cast<float>(parallaxLayerIndex) * GetCameraDepth();
}

platform::Color PixelPerfectCamera::GetParallaxLayerColor(int32_t parallaxLayerIndex) const {
    // Layer 5 of 10 gives hue 0.5. Dividing as floats keeps the fraction, which integer division
    // would cut to 0.
    const float hue = static_cast<float>(parallaxLayerIndex) / static_cast<float>(parallaxLayerCount);
    return PixelPerfectHSBColor(hue, 1.0f, 1.0f, 1.0f).ToColor();
}

void PixelPerfectCamera::Awake() { resolutionHeight = GetEngine().GetDisplay().GetHeight(); }

Vector2 PixelPerfectCamera::VectorToOrigin(int32_t parallaxLayer) {
    platform::Camera* cam = normalCamera();
    int32_t w;
    int32_t h;
    if (cam) {
        w = cam->GetPixelWidth();
        h = cam->GetPixelHeight();
    } else {
        w = GetEngine().GetDisplay().GetWidth();
        h = GetEngine().GetDisplay().GetHeight();
    }
    // Pixel centres sit half a pixel inside the edges, hence the 1 taken off each size. At 1920 by
    // 1080, 32 pixels per unit, zoom 4 and no subpixel offset, the result is (-959.5, 539.5)
    // screen pixels, about (-7.5, 4.21) units.
    Vector2 v{static_cast<float>(1 - w), static_cast<float>(h - 1)};
    v = v + subpixelOffset;
    v = v * 0.5f;
    v = v * PixelPerfect::worldPixelSize();
    v = v / static_cast<float>(SafeZoom());
    if (!cam || cam->orthographic) {
        return v;
    }
    return v * static_cast<float>(parallaxLayer + 1);
}

Vector2 PixelPerfectCamera::FitToPixelPerfectGrid(Vector2 vector) const {
    const float grid = fitType == PixelPerfectFitType::Smooth
                           ? PixelPerfect::worldPixelSize() / static_cast<float>(SafeZoom())
                           : PixelPerfect::worldPixelSize();
    const Vector3 snapped = PixelPerfect::FitToGrid({vector.x, vector.y, 0.0f}, grid);
    return {snapped.x, snapped.y};
}

void PixelPerfectCamera::CalculateZoomForClosestResolution() {
    const platform::Display& display = GetEngine().GetDisplay();
    platform::Camera* cam = normalCamera();
    const float viewportHeight = cam ? cam->rect.height : 1.0f;
    resolutionHeight = platform::RoundHalfEvenToInt(static_cast<float>(display.GetHeight()) * viewportHeight);
    int32_t best = 1;
    // 64-bit products: a huge target must not wrap around into a false match.
    int64_t bestError = std::numeric_limits<int32_t>::max();
    for (int64_t i = 1; i <= display.GetHeight(); ++i) {
        const int64_t error = std::llabs(i * static_cast<int64_t>(targetPixelHeight) - resolutionHeight);
        // The strict comparison keeps the smaller zoom on a tie: for height 600 and target 400,
        // zooms 1 and 2 both miss by 200, and 1 stays.
        if (error < bestError) {
            bestError = error;
            best = static_cast<int32_t>(i);
        }
    }
    heightError = static_cast<int32_t>(bestError);
    cameraZoom = best;
}

void PixelPerfectCamera::CalculatePixelPerfectSize() {
    if (pixelZoomMode == PixelPerfectZoomMode::ConstantZoom) {
        targetPixelHeight = GetEngine().GetDisplay().GetHeight() / SafeZoom();
    }
    CalculateZoomForClosestResolution();
    platform::Camera* cam = normalCamera();
    if (!cam) {
        return;
    }
    // At height 1080, 32 pixels per unit and zoom 4, the half-height is 16.875 units when the
    // shader enlarges the image and 4.21875 when the camera itself does the zooming.
    const float factor = pixelatedPostProcessing ? 1.0f : 1.0f / static_cast<float>(cameraZoom);
    cam->orthographicSize = factor * ((static_cast<float>(resolutionHeight) * 0.5f) * PixelPerfect::worldPixelSize());
    const float depth = GetCameraDepth();
    if (depth != 0.0f) {
        // Twice the arctangent of half-height over distance, in degrees, makes the perspective
        // view at z 0 as tall as the orthographic one. When both are equal the angle is 90.
        cam->fieldOfView = (std::atan(cam->orthographicSize / depth) * 57.29578f) * 2.0f;
    }
}

void PixelPerfectCamera::CalculatePixelPerfectPosition() {
    const Vector3 p = GetTransform().GetPosition();
    cameraOrigin = Vector2{p.x, p.y} + VectorToOrigin(0);
    fixedCameraOrigin = FitToPixelPerfectGrid(cameraOrigin);
    pixelPerfectPosition = Vector3{fixedCameraOrigin - VectorToOrigin(0), p.z};
    regularPosition = Vector3{cameraOrigin - VectorToOrigin(0), p.z};
}

void PixelPerfectCamera::MoveToPixelPerfectPosition() { GetTransform().SetPosition(pixelPerfectPosition); }

void PixelPerfectCamera::MoveBackToRegularPosition() { GetTransform().SetPosition(regularPosition); }

// Fills both positions at once, so a render before the first late phase does not send the camera
// to their default values.
void PixelPerfectCamera::OnEnable() { CalculatePixelPerfectPosition(); }

void PixelPerfectCamera::OnDisable() { postProcessingMaterial.reset(); }

void PixelPerfectCamera::LateUpdate() {
    CalculatePixelPerfectSize();
    CalculatePixelPerfectPosition();
}

void PixelPerfectCamera::OnPreRender() { MoveToPixelPerfectPosition(); }

void PixelPerfectCamera::OnPostRender() { MoveBackToRegularPosition(); }

bool PixelPerfectCamera::OnRenderImage(const platform::Image& source, platform::Image& destination) {
    if (!postProcessingMaterial) {
        // OnDisable drops the material, so the first image after enabling again rebuilds it, even
        // when only the copy branch runs.
        postProcessingMaterial = std::make_unique<platform::Material>("Tessly/PixelPerfect");
    }
    if (pixelatedPostProcessing) {
        postProcessingMaterial->SetFloat("_Zoom", static_cast<float>(cameraZoom));
        platform::ShaderRegistry::Blit(source, destination, *postProcessingMaterial);
    } else {
        platform::ShaderRegistry::Copy(source, destination);
    }
    return true;
}

} // namespace game
