// The late phase of 1k, 10k and 100k pixel-perfect sprites under a perspective camera, beside the same
// arithmetic on plain arrays.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "pixelperfect/PixelPerfectCamera.h"
#include "pixelperfect/PixelPerfectSprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace {

// Builds the perspective scene whose sprites the benchmark updates. The raw pointers in `sprites`
// refer to components of objects in the engine's scene, so they must not be used after that scene
// is replaced or destroyed.
struct World {
    platform::Engine engine;
    std::vector<platform::Behaviour*> sprites;

    explicit World(int kSprites) {
        engine.GetDisplay().SetSize(1920, 1080);
        engine.SetScene(std::make_unique<platform::Scene>(engine, "Bench"));
        platform::Scene& scene = engine.GetScene();
        platform::SceneObject* cam = scene.CreateObject("Cam");
        cam->SetTag("MainCamera");
        cam->GetTransform().SetLocalPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>()->orthographic = false;
        auto* ppc = cam->AddComponent<game::PixelPerfectCamera>();
        ppc->pixelZoomMode = game::PixelPerfectZoomMode::TargetHeight;
        ppc->targetPixelHeight = 180;
        // Called by hand because no engine frame runs in this benchmark. It happens once during
        // setup, so the timed loop holds only the sprites' own hook.
        ppc->LateUpdate();
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->texture = std::make_shared<platform::Texture>();
        sprite->texture->image.Resize(15, 15);
        sprite->rect = {0, 0, 15, 15};
        sprite->pivot = {7.5f, 7.5f};
        for (int i = 0; i < kSprites; ++i) {
            platform::SceneObject* o = scene.CreateObject("S");
            // Lays the sprites out in rows of 100: sprite 250 gets x = 50 * 0.137 = 6.85 and y = 2
            // * 0.091 = 0.182. The baseline uses the same formula and the same `i % 3` layers, and
            // the two must change together to stay comparable.
            o->GetTransform().SetLocalPosition({static_cast<float>(i % 100) * 0.137f, static_cast<float>(i / 100) * 0.091f, 0});
            o->AddComponent<platform::SpriteRenderer>()->sprite = sprite;
            auto* pps = o->AddComponent<game::PixelPerfectSprite>();
            pps->parallaxLayer = i % 3;
            sprites.push_back(pps);
        }
    }
};

void BM_PixelPerfectSpriteLatePhase(benchmark::State& state) {
    const int kSprites = static_cast<int>(state.range(0));
    // Built before the timed loop, so creating the objects does not count towards the figure.
    World world(kSprites);
    for (auto _ : state) {
        for (platform::Behaviour* b : world.sprites) {
            b->LateUpdate();
        }
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["ns_per_sprite"] = benchsupport::TimePerItem(state, kSprites);
}
BENCHMARK(BM_PixelPerfectSpriteLatePhase)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same snap on structure-of-arrays data: depth, pivot-to-origin, grid fit, correction and scale.
void BM_PlainArrayBaseline(benchmark::State& state) {
    const int kSprites = static_cast<int>(state.range(0));
    const auto n = static_cast<size_t>(kSprites);
    std::vector<float> x(n), y(n), z(n), sx(n), sy(n), sz(n);
    std::vector<int> layer(n);
    for (int i = 0; i < kSprites; ++i) {
        x[i] = static_cast<float>(i % 100) * 0.137f;
        y[i] = static_cast<float>(i / 100) * 0.091f;
        layer[i] = i % 3;
        sx[i] = sy[i] = sz[i] = 1.0f;
    }
    const float wps = 1.0f / 32.0f;
    const float depth = 10.0f;
    for (auto _ : state) {
        for (int i = 0; i < kSprites; ++i) {
            // Layer 2 gives a factor of 3: its depth of 20 lies 30 units from a camera at -10,
            // three times as far as layer 0. Grid step and scale both grow by this factor. It is
            // at least 1 here, so the division by `grid` is never by zero.
            const float l1 = static_cast<float>(layer[i] + 1);
            z[i] = static_cast<float>(layer[i]) * depth;
            const float p2oX = (15.0f * 0.5f - 7.5f) * 1.0f * wps + 15.0f * -0.5f * 1.0f * wps;
            const float p2oY = (15.0f * 0.5f - 7.5f) * 1.0f * wps + 15.0f * 0.5f * 1.0f * wps;
            const float grid = wps * (1.0f * l1);
            const float ox = x[i] + p2oX, oy = y[i] + p2oY;
            // For sprite 1 (layer 1), ox = 0.137 - 0.234375 = -0.097375 and grid = 0.0625. The
            // quotient of about -1.56 rounds to -2, so fx = -0.125 and x becomes 0.109375. Later
            // iterations start from these already snapped positions.
            const float fx = grid * std::nearbyint(ox / grid), fy = grid * std::nearbyint(oy / grid);
            x[i] += (fx - p2oX) - x[i];
            y[i] += (fy - p2oY) - y[i];
            const float f = l1 * (32.0f * wps * 1.0f);
            // Keeps only the sign of the old scale and replaces its size, so repeated passes do
            // not compound it.
            sx[i] = (sx[i] < 0 ? -1.0f : 1.0f) * f;
            sy[i] = (sy[i] < 0 ? -1.0f : 1.0f) * f;
            sz[i] = f;
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::DoNotOptimize(sz.data());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
    state.counters["ns_per_sprite"] = benchsupport::TimePerItem(state, kSprites);
}
BENCHMARK(BM_PlainArrayBaseline)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
