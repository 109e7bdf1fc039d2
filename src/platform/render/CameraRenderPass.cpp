#include "platform/render/CameraRenderPass.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/runtime/Engine.h"

namespace platform {

void CameraRenderPass::Install(Engine& engine) {
    if (!engine.HasRenderPass()) {
        // The frame and the render targets keep their memory from frame to frame: a fresh 4K image each
        // frame costs more in page faults than the drawing itself.
        struct Targets {
            Image rendered;
            Image processed;
        };
        engine.SetRenderPass([targets = std::make_shared<Targets>()](Engine& e, Image& frame) {
            Render(e, frame, targets->rendered, targets->processed);
        });
    }
}

void CameraRenderPass::Render(Engine& engine, Image& frame, Image& rendered, Image& processed) {
    Scene& scene = engine.GetScene();
    const Display& display = engine.GetDisplay();
    const int32_t width = display.GetWidth();
    const int32_t height = display.GetHeight();
    const Rgba8 black{0, 0, 0, 255};
    std::vector<Camera*> cameras;
    for (Camera* c : scene.FindAll<Camera>()) {
        if (c->IsActiveAndEnabled()) {
            cameras.push_back(c);
        }
    }
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // The frame is cleared lazily: not at all when a camera's image covers all of it.
    bool cleared = false;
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
        const int32_t top = height - (r.y + r.height);
        const int32_t copyW = std::min(rendered.GetWidth(), r.width);
        const int32_t copyH = std::min(rendered.GetHeight(), r.height);
        const bool coversAll = r.x <= 0 && top <= 0 && r.x + copyW >= width && top + copyH >= height;
        if (coversAll && r.x == 0 && top == 0 && rendered.GetWidth() == width && rendered.GetHeight() == height) {
            std::swap(frame, rendered);  // the whole frame is this image: take it, leave the old buffer to reuse
            cleared = true;
            continue;
        }
        if (!cleared) {
            if (!coversAll || frame.GetWidth() != width || frame.GetHeight() != height) {
                frame.Resize(width, height, black);  // keeps the buffer when the size stays
            }
            cleared = true;
        }
        const int32_t x0 = std::max(0, -r.x);
        const int32_t x1 = std::min(copyW, width - r.x);
        if (x1 <= x0) {
            continue;
        }
        for (int32_t y = std::max(0, -top); y < copyH && top + y < height; ++y) {
            std::memcpy(&frame.At(r.x + x0, top + y), &rendered.At(x0, y), static_cast<size_t>(x1 - x0) * sizeof(Rgba8));
        }
    }
    if (!cleared) {
        frame.Resize(width, height, black);
    }
}

} // namespace platform
