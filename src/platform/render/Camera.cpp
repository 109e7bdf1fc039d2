/*
 * Turns camera settings and the object's transform into view and projection matrices, and converts
 * points between world, viewport and screen. The normalized rect, scaled to the display, gives the
 * pixel rect, which supplies both the projection's aspect and the mapping to screen coordinates. A
 * projection override replaces the settings matrix in the conversions. Nothing is cached here, so
 * each call reads the current transform, rect and display size.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/math/MathUtil.h"
#include "platform/render/CameraRenderPass.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

namespace platform {

void Camera::Awake() { CameraRenderPass::Install(GetEngine()); }

Matrix4x4 Camera::GetSettingsProjectionMatrix() const {
    const float aspect = GetAspect();
    if (orthographic) {
        // The size is half the visible height: 5 at aspect 2 spans -10 to 10 across and -5 to 5
        // up.
        const float h = orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::GetProjectionMatrix() const {
    return hasProjectionOverride_ ? projectionOverride_ : GetSettingsProjectionMatrix();
}

PixelRect Camera::GetPixelRect() const {
    const Display& display = GetEngine().GetDisplay();
    const float w = static_cast<float>(display.GetWidth());
    const float h = static_cast<float>(display.GetHeight());
    const float x0 = Clamp01(rect.x);
    const float y0 = Clamp01(rect.y);
    const float x1 = Clamp01(rect.x + rect.width);
    const float y1 = Clamp01(rect.y + rect.height);
    PixelRect r;
    r.x = RoundHalfEvenToInt(x0 * w);
    r.y = RoundHalfEvenToInt(y0 * h);
    // Edges are rounded rather than sizes, so cameras sharing an edge meet without gap or overlap:
    // 101 pixels split at 0.5 round 50.5 to 50, giving widths 50 and 51.
    r.width = std::max(0, RoundHalfEvenToInt(x1 * w) - r.x);
    r.height = std::max(0, RoundHalfEvenToInt(y1 * h) - r.y);
    return r;
}

float Camera::GetAspect() const {
    const PixelRect r = GetPixelRect();
    if (r.width <= 0 || r.height <= 0) {
        return 1.0f;
    }
    return static_cast<float>(r.width) / static_cast<float>(r.height);
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
    const Transform& t = GetTransform();
    // Unit scale keeps the object's own scale out of the view matrix.
    const Matrix4x4 cameraToWorld = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), Vector3::One());
    // Camera space looks down -z, the object looks along +z.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * cameraToWorld.Inverse();
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 eye = GetWorldToCameraMatrix().MultiplyPoint3x4(world);
    const Matrix4x4 p = GetProjectionMatrix();
    const float cx = p.At(0, 0) * eye.x + p.At(0, 1) * eye.y + p.At(0, 2) * eye.z + p.At(0, 3);
    const float cy = p.At(1, 0) * eye.x + p.At(1, 1) * eye.y + p.At(1, 2) * eye.z + p.At(1, 3);
    const float cw = p.At(3, 0) * eye.x + p.At(3, 1) * eye.y + p.At(3, 2) * eye.z + p.At(3, 3);
    // Dividing by cw gives -1 to 1 across the view, remapped to 0 to 1; z is the depth in front of
    // the camera, negative behind it.
    return {(cx / cw + 1.0f) * 0.5f, (cy / cw + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    const PixelRect r = GetPixelRect();
    return {static_cast<float>(r.x) + v.x * static_cast<float>(r.width),
            static_cast<float>(r.y) + v.y * static_cast<float>(r.height), v.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const PixelRect r = GetPixelRect();
    const float w = r.width > 0 ? static_cast<float>(r.width) : 1.0f;
    const float h = r.height > 0 ? static_cast<float>(r.height) : 1.0f;
    const float nx = (screen.x - static_cast<float>(r.x)) / w * 2.0f - 1.0f;
    const float ny = (screen.y - static_cast<float>(r.y)) / h * 2.0f - 1.0f;
    const Matrix4x4 inv = (GetProjectionMatrix() * GetWorldToCameraMatrix()).Inverse();
    // The ray starts at the unprojected near point, not at the camera's position, which also suits
    // orthographic views.
    const Vector3 nearPoint = inv.MultiplyPoint({nx, ny, -1.0f});
    const Vector3 farPoint = inv.MultiplyPoint({nx, ny, 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Camera* Camera::GetMain(const Scene& scene) {
    // The first match in FindAll's order wins; inactive or disabled cameras are passed over even
    // when tagged.
    for (Camera* c : scene.FindAll<Camera>()) {
        if (c->IsActiveAndEnabled() && c->GetSceneObject().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

} // namespace platform
