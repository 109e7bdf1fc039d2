// A frame of 1,000 spawns and 1,000 despawns from a warmed pool, against pushing and popping the same
// 1,000 spawn records through a plain vector. Counter "per_pair" is the time per spawn-despawn pair; counter
// "allocations" the heap allocations per frame (every operator new of this program is counted): zero.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "../tests/support/CountingNew.h"
#include "BenchSupport.h"
#include "app/AllTypes.h"
#include "platform/data/Registry.h"
#include "platform/data/SceneLoader.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/spawning/ObjectPool.h"

namespace {

constexpr int kSpawns = 1000;

struct SpawnRecord {
    platform::Vector3 position;
    platform::Quaternion rotation;
    platform::SceneObject* parent = nullptr;
};

// Each frame's loops sit in a function of their own that starts on a cache line, so that where the linker
// happens to put them does not move either figure (the plain loop alone varied by a quarter with it).
// The spawned objects are kept in a fixed array, as a game's own list of them would be: a vector's
// push_back there (a test for room, and its end kept in memory) would count against the pool what is only
// the bench's bookkeeping.
[[gnu::noinline, gnu::aligned(64)]] void SpawnAndDespawn(platform::ObjectPool& pool,
                                                        std::array<platform::SceneObject*, kSpawns>& out) {
    for (int i = 0; i < kSpawns; ++i) {
        out[static_cast<size_t>(i)] = pool.Spawn({static_cast<float>(i), 0, 0});
    }
    for (platform::SceneObject* o : out) {
        pool.Despawn(*o);
    }
}

[[gnu::noinline, gnu::aligned(64)]] void PushAndPop(std::vector<SpawnRecord>& records) {
    for (int i = 0; i < kSpawns; ++i) {
        records.push_back({{static_cast<float>(i), 0, 0}, platform::Quaternion::Identity(), nullptr});
    }
    benchmark::DoNotOptimize(records.data());
    while (!records.empty()) {
        records.pop_back();
        benchmark::ClobberMemory();
    }
}

void Report(benchmark::State& state, int64_t allocations) {
    state.counters["per_pair"] = benchsupport::TimePerItem(state, kSpawns);
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_SpawnAndDespawnFromAWarmPool(benchmark::State& state) {
    // A pool of a two-object prefab with a behaviour on each, made at load.
    const auto folder = std::filesystem::temp_directory_path() / "shmup_spawning_bench";
    std::filesystem::create_directories(folder / "prefabs");
    std::ofstream(folder / "prefabs/shot.json") << R"({"name": "Shot", "components": [{"type": "Rotate"}],
        "children": [{"name": "Trail", "components": [{"type": "Background"}]}]})";
    std::ofstream(folder / "scene.json") << R"({"objects": [{"name": "Shots", "components": [
        {"type": "ObjectPool", "prefab": "prefabs/shot.json", "initialCount": 1000, "maxCount": 1000}]}]})";
    platform::Registry registry;
    app::RegisterAllTypes(registry);
    platform::Engine engine;
    platform::SceneLoadResult loaded = platform::SceneLoader::Load(engine, registry, (folder / "scene.json").string());
    std::filesystem::remove_all(folder);
    if (!loaded.scene) {
        state.SkipWithError("the bench scene did not load");
        return;
    }
    engine.SetScene(std::move(loaded.scene));
    engine.RunFrame();
    auto& pool = *engine.GetScene().FindObject("Shots")->GetComponent<platform::ObjectPool>();
    std::array<platform::SceneObject*, kSpawns> out{};
    SpawnAndDespawn(pool, out);  // warm-up: every capacity reaches its size
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = testsupport::AllocationCount();
        SpawnAndDespawn(pool, out);
        allocations += testsupport::AllocationCount() - before;
        benchmark::DoNotOptimize(out.data());
    }
    Report(state, allocations);
}
BENCHMARK(BM_SpawnAndDespawnFromAWarmPool);

void BM_VectorPushAndPopBaseline(benchmark::State& state) {
    std::vector<SpawnRecord> records;
    records.reserve(kSpawns);
    int64_t allocations = 0;
    for (auto _ : state) {
        const int64_t before = testsupport::AllocationCount();
        PushAndPop(records);
        allocations += testsupport::AllocationCount() - before;
    }
    Report(state, allocations);
}
BENCHMARK(BM_VectorPushAndPopBaseline);

} // namespace
