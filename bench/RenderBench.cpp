// Sprite drawing at 320 x 180 and at 3840 x 2160 (each texel 12 pixels wide): a few hundred pixel-art
// sprites on the pixel grid, under an orthographic camera. The renderer with its rectangle path and with
// triangles only, beside the baseline: a nearest-neighbour blit of the same sprites into the same
// rectangles with whole-pixel steps, skipping transparent texels, after the same clear.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "BenchSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/Rasterizer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace {

constexpr int32_t kArtWidth = 320;
constexpr int32_t kArtHeight = 180;
constexpr int32_t kSpriteSize = 16;
constexpr int32_t kSprites = 300;
constexpr float kPixelsPerUnit = 32.0f;

struct Placed {
    std::shared_ptr<Texture> texture;
    int32_t x, y; ///< top-left corner in art pixels
};

/// The scene (engine, camera, sprites) and the same sprites as rectangles for the blit.
struct World {
    explicit World(int32_t zoom) : zoom(zoom) {
        engine.GetDisplay().SetSize(kArtWidth * zoom, kArtHeight * zoom);
        engine.SetScene(std::make_unique<Scene>(engine, "Render"));
        SceneObject* camObject = engine.GetScene().CreateObject("Camera");
        camObject->SetTag("MainCamera");
        camObject->GetTransform().SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = camObject->AddComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = kArtHeight * 0.5f / kPixelsPerUnit;
        std::mt19937 rng(17);
        std::vector<std::shared_ptr<Texture>> designs;
        for (int d = 0; d < 6; ++d) {
            auto tex = std::make_shared<Texture>();
            tex->image = Image(kSpriteSize, kSpriteSize);
            for (int32_t y = 0; y < kSpriteSize; ++y) {
                for (int32_t x = 0; x < kSpriteSize; ++x) {
                    if (rng() % 3 != 0) {
                        const uint32_t c = rng();
                        tex->image.At(x, y) = {static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 8),
                                               static_cast<uint8_t>(c >> 16), 255};
                    }
                }
            }
            designs.push_back(tex);
        }
        for (int i = 0; i < kSprites; ++i) {
            Placed p{designs[static_cast<size_t>(i) % designs.size()],
                     static_cast<int32_t>(rng() % (kArtWidth - kSpriteSize)),
                     static_cast<int32_t>(rng() % (kArtHeight - kSpriteSize))};
            placed.push_back(p);
            auto sprite = std::make_shared<Sprite>();
            sprite->texture = p.texture;
            sprite->rect = {0.0f, 0.0f, static_cast<float>(kSpriteSize), static_cast<float>(kSpriteSize)};
            sprite->pivot = {kSpriteSize * 0.5f, kSpriteSize * 0.5f};
            sprite->pixelsPerUnit = kPixelsPerUnit;
            SceneObject* o = engine.GetScene().CreateObject("Sprite");
            // The pivot is the sprite's centre: its top-left corner lands on art pixel (x, y).
            o->GetTransform().SetLocalPosition(
                {(static_cast<float>(p.x + kSpriteSize / 2) - kArtWidth * 0.5f) / kPixelsPerUnit,
                 (kArtHeight * 0.5f - static_cast<float>(p.y + kSpriteSize / 2)) / kPixelsPerUnit, 0.0f});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->sprite = sprite;
            r->sortingOrder = i;
        }
        engine.RunFrame(); // starts everything
    }

    Engine engine;
    Camera* camera = nullptr;
    std::vector<Placed> placed;
    int32_t zoom;
};

World& WorldAt(int32_t zoom) {
    static World small(1);
    static World large(12);
    return zoom == 1 ? small : large;
}

void Report(benchmark::State& state, const World& w) {
    state.counters["pixels"] = static_cast<double>(kArtWidth * w.zoom) * static_cast<double>(kArtHeight * w.zoom);
    state.counters["fps"] = benchsupport::IterationRate(state);
}

/// arg 0: zoom (1 or 12); arg 1: 1 for the rectangle path, 0 for triangles only.
void BM_RasterizerSprites(benchmark::State& state) {
    World& w = WorldAt(static_cast<int32_t>(state.range(0)));
    const bool fast = state.range(1) != 0;
    Image target;
    for (auto _ : state) {
        Rasterizer::DrawCamera(w.engine.GetScene(), *w.camera, target, fast);
        benchmark::DoNotOptimize(target.Data());
    }
    Report(state, w);
}
BENCHMARK(BM_RasterizerSprites)->Args({1, 1})->Args({1, 0})->Args({12, 1})->Args({12, 0})->Unit(benchmark::kMillisecond);

/// The baseline: clear, then each sprite copied texel by texel into its rectangle, back to front.
void BM_BlitSprites(benchmark::State& state) {
    World& w = WorldAt(static_cast<int32_t>(state.range(0)));
    const int32_t zoom = w.zoom;
    Image target;
    for (auto _ : state) {
        target.Resize(kArtWidth * zoom, kArtHeight * zoom, {13, 13, 26, 255});
        const uint32_t step = (1u << 16) / static_cast<uint32_t>(zoom); // texels per pixel, 16.16 fixed point
        for (const Placed& p : w.placed) {
            const Image& tex = p.texture->image;
            uint32_t v = step / 2;
            for (int32_t j = 0; j < kSpriteSize * zoom; ++j, v += step) {
                const Rgba8* src = &tex.At(0, static_cast<int32_t>(v >> 16));
                Rgba8* dst = &target.At(p.x * zoom, p.y * zoom + j);
                uint32_t u = step / 2;
                for (int32_t i = 0; i < kSpriteSize * zoom; ++i, u += step) {
                    const Rgba8 t = src[u >> 16];
                    if (t.a != 0) {
                        dst[i] = t;
                    }
                }
            }
        }
        benchmark::DoNotOptimize(target.Data());
    }
    Report(state, w);
}
BENCHMARK(BM_BlitSprites)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

} // namespace
