#pragma once
/// The pixel-perfect camera controller. Every late phase it picks the integer zoom that best fits its target
/// height, sizes the camera for it and works out where the camera must stand so that the centre of the
/// viewport's top-left pixel lies on the grid. Only while the camera renders does it stand there; afterwards
/// it goes back, so gameplay only ever sees the regular position. With pixelated post-processing the camera
/// renders one art pixel per screen pixel and the "Tessly/PixelPerfect" shader enlarges the image.
///
/// Choices where the rules leave room: a `cameraZoom` below 1 counts as 1 wherever it would divide (the
/// constant-zoom target height, the origin vector, the smooth grid); a controller without a camera still runs
/// the zoom search (full-height viewport, the display's size as viewport) but sizes nothing; a camera at depth
/// 0 keeps its field of view, since no angle frames the plane from there.

#include <cstdint>
#include <memory>

#include "pixelperfect/PixelPerfectFitType.h"
#include "pixelperfect/PixelPerfectZoomMode.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace game {

class PixelPerfectCamera : public platform::Behaviour {
public:
    PixelPerfectFitType fitType = PixelPerfectFitType::Retro;
    int32_t targetPixelHeight = 1080;
    int32_t parallaxLayerCount = 10;
    int32_t cameraZoom = 1;
    bool pixelatedPostProcessing = true;
    int32_t heightError = 0;
    bool showGizmos = true;
    platform::Vector2 subpixelOffset;
    PixelPerfectZoomMode pixelZoomMode = PixelPerfectZoomMode::ConstantZoom;

    platform::Vector2 cameraOrigin;
    platform::Vector2 fixedCameraOrigin;
    platform::Vector3 pixelPerfectPosition;
    platform::Vector3 regularPosition;
    int32_t resolutionHeight = 0;  ///< set to the display height when the controller is added

    /// The camera on the controller's own object (looked up again once the cached one is gone), or nullptr.
    platform::Camera* normalCamera() {
        platform::Camera* cam = camera_.Get();
        return cam ? cam : FindNormalCamera();
    }
    /// The post-processing material while it exists (created at the first post-processing call).
    const platform::Material* GetPostProcessingMaterial() const { return postProcessingMaterial.get(); }

    float GetCameraDepth() const;
    float GetParallaxLayerScale(int32_t parallaxLayerIndex) const;
    float GetParallaxLayerDepth(int32_t parallaxLayerIndex) const;
    platform::Color GetParallaxLayerColor(int32_t parallaxLayerIndex) const;

    platform::Vector2 VectorToOrigin(int32_t parallaxLayer = 0);
    platform::Vector2 FitToPixelPerfectGrid(platform::Vector2 vector) const;
    void CalculateZoomForClosestResolution();
    void CalculatePixelPerfectSize();
    void CalculatePixelPerfectPosition();
    void MoveToPixelPerfectPosition();
    void MoveBackToRegularPosition();

    /// The zoom as a divisor: a `cameraZoom` below 1 counts as 1.
    int32_t SafeZoom() const { return cameraZoom < 1 ? 1 : cameraZoom; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPreRender() override;
    void OnPostRender() override;
    bool OnRenderImage(const platform::Image& source, platform::Image& destination) override;

private:
    platform::Camera* FindNormalCamera();

    platform::Ref<platform::Camera> camera_;
    std::unique_ptr<platform::Material> postProcessingMaterial;
};

} // namespace game
