// The frame loop at scale: a still frame and a frame that creates and destroys 100 objects, at 1k, 10k and
// 100k live objects, beside the bare calls they make. The goal is a flat curve: a frame costs what changes,
// not what the scene holds.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include <memory>
#include <vector>

#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace {

// Moves a little every frame (the one hook it overrides).
class Mover : public platform::Behaviour {
public:
    void Update() override { value += 1.0f; }
    float value = 0.0f;
};

// Overrides no per-frame hook: a marker, a holder of data.
class Marker : public platform::Behaviour {
public:
    void OnEnable() override { ++enables; }
    int enables = 0;
};

struct World {
    platform::Engine engine;
    std::vector<Mover*> movers;

    explicit World(int objects) {
        engine.GetDisplay().SetSize(16, 16);
        engine.SetScene(std::make_unique<platform::Scene>(engine, "Bench"));
        platform::Scene& scene = engine.GetScene();
        for (int i = 0; i < objects; ++i) {
            platform::SceneObject* o = scene.CreateObject("O");
            o->AddComponent<platform::SpriteRenderer>();
            o->AddComponent<Marker>();
            // One object in ten moves; the others are still scenery.
            if (i % 10 == 0) {
                movers.push_back(o->AddComponent<Mover>());
            }
        }
        engine.RunFrame();  // starts everything
    }
};

void PerObject(benchmark::State& state, int objects) {
    state.counters["ns_per_object"] = benchsupport::TimePerItem(state, objects);
}

void BM_StillFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    for (auto _ : state) {
        world.engine.RunFrame();
    }
    PerObject(state, n);
}
BENCHMARK(BM_StillFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same calls without the engine: the movers' Update on a flat list, plus an empty frame.
void BM_BaselineStillFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    platform::Engine empty;
    empty.GetDisplay().SetSize(16, 16);
    for (auto _ : state) {
        for (Mover* m : world.movers) {
            m->Update();
        }
        empty.RunFrame();
    }
    PerObject(state, n);
}
BENCHMARK(BM_BaselineStillFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

constexpr int kChurn = 100;

void PerPair(benchmark::State& state) {
    state.counters["ns_per_pair"] = benchsupport::TimePerItem(state, kChurn);
}

// Each frame: 100 objects created (with the components of the scenery) and the 100 of the frame before
// destroyed. The still frame's cost is subtracted by comparing with BM_StillFrame at the same size.
void BM_CreateDestroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world(n);
    platform::Scene& scene = world.engine.GetScene();
    std::vector<platform::SceneObject*> churn;
    for (auto _ : state) {
        for (platform::SceneObject* o : churn) {
            scene.Destroy(o);
        }
        churn.clear();
        for (int i = 0; i < kChurn; ++i) {
            platform::SceneObject* o = scene.CreateObject("C");
            o->AddComponent<platform::SpriteRenderer>();
            o->AddComponent<Marker>();
            o->AddComponent<Mover>();
            churn.push_back(o);
        }
        world.engine.RunFrame();
    }
    PerPair(state);
}
BENCHMARK(BM_CreateDestroy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The allocations alone: 100 objects of the same shape built and freed outside any scene.
struct Shape {
    std::unique_ptr<platform::SpriteRenderer> renderer = std::make_unique<platform::SpriteRenderer>();
    std::unique_ptr<Marker> marker = std::make_unique<Marker>();
    std::unique_ptr<Mover> mover = std::make_unique<Mover>();
};

void BM_BaselineCreateDestroy(benchmark::State& state) {
    std::vector<std::unique_ptr<Shape>> churn;
    for (auto _ : state) {
        churn.clear();
        for (int i = 0; i < kChurn; ++i) {
            churn.push_back(std::make_unique<Shape>());
        }
        benchmark::DoNotOptimize(churn.data());
    }
    PerPair(state);
}
BENCHMARK(BM_BaselineCreateDestroy)->Unit(benchmark::kMicrosecond);

} // namespace
