#pragma once
/// A camera: projection settings, a viewport on the screen, and the conversions between world, viewport and
/// screen space. Cameras look along their object's +z axis; screen pixels count from the bottom-left.

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/SceneFwd.h"

namespace platform {

struct PixelRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class Camera : public Behaviour {
public:
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    float fieldOfView = 60.0f;      ///< vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  ///< viewport as fractions of the screen
    float depth = 0.0f;                 ///< cameras render in increasing depth
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    /// Installs the camera render pass on the engine (once per engine), so that cameras render.
    void Awake() override;

    /// The explicit projection when one was set, otherwise the one the settings give.
    Matrix4x4 GetProjectionMatrix() const;
    /// Overrides the projection until ResetProjectionMatrix; the settings above no longer shape it.
    void SetProjectionMatrix(const Matrix4x4& m) {
        projectionOverride_ = m;
        hasProjectionOverride_ = true;
    }
    void ResetProjectionMatrix() { hasProjectionOverride_ = false; }
    bool HasProjectionOverride() const { return hasProjectionOverride_; }
    /// Projection from the settings alone.
    Matrix4x4 GetSettingsProjectionMatrix() const;

    /// Viewport width over height in pixels (1 for an empty viewport).
    float GetAspect() const;
    /// The viewport on the screen, in whole pixels.
    PixelRect GetPixelRect() const;
    int32_t GetPixelWidth() const { return GetPixelRect().width; }
    int32_t GetPixelHeight() const { return GetPixelRect().height; }

    Matrix4x4 GetWorldToCameraMatrix() const;
    /// x and y from 0 at the lower-left to 1 at the upper-right of the view; z the distance in front.
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    /// Pixels on the screen; z the distance in front.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    /// A ray from the near plane through the screen point (pixels; z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;

    /// The enabled camera on an active object tagged "MainCamera", or nullptr.
    static Camera* GetMain(const Scene& scene);

private:
    Matrix4x4 projectionOverride_;
    bool hasProjectionOverride_ = false;
};

} // namespace platform
