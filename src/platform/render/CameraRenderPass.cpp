#include "platform/render/CameraRenderPass.h"

#include <algorithm>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/runtime/Engine.h"

namespace platform {

void CameraRenderPass::Install(Engine& engine) {
    if (!engine.HasRenderPass()) {
        engine.SetRenderPass(&CameraRenderPass::Render);
    }
}

void CameraRenderPass::Render(Engine& engine, Image& frame) {
    Scene& scene = engine.GetScene();
    const Display& display = engine.GetDisplay();
    std::vector<Camera*> cameras;
    for (Camera* c : scene.FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    Image rendered;
    Image processed;
    for (Camera* camera : cameras) {
        if (camera->IsDestroyed() || !camera->IsActiveAndEnabled()) {
            continue;
        }
        SceneObject& object = camera->GetSceneObject();
        auto hooks = [&object](auto&& call) {
            for (Behaviour* b : object.GetComponents<Behaviour>()) {
                if (b->IsActiveAndEnabled()) {
                    call(*b);
                }
            }
        };
        hooks([](Behaviour& b) { b.OnPreRender(); });
        Rasterizer::DrawCamera(scene, *camera, rendered);
        hooks([](Behaviour& b) { b.OnPostRender(); });
        hooks([&](Behaviour& b) {
            if (b.OnRenderImage(rendered, processed)) {
                std::swap(rendered, processed);
            }
        });
        const PixelRect r = camera->GetPixelRect();
        const int32_t top = display.GetHeight() - (r.y + r.height);
        for (int32_t y = 0; y < rendered.GetHeight() && y < r.height; ++y) {
            const int32_t fy = top + y;
            if (fy < 0 || fy >= frame.GetHeight()) {
                continue;
            }
            for (int32_t x = 0; x < rendered.GetWidth() && x < r.width; ++x) {
                const int32_t fx = r.x + x;
                if (fx >= 0 && fx < frame.GetWidth()) {
                    frame.At(fx, fy) = rendered.At(x, y);
                }
            }
        }
    }
}

} // namespace platform
