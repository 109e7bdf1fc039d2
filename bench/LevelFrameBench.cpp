// Cost of a whole frame of the playable level (scenes/level1/) at its 320 x 180, in play, with 1,000 live
// pooled pattern bullets carrying trigger circles on the enemy-shot layer, beside a frame of the same level
// without them. Both sides load the level headless, press fire on the title (and keep it held, so the ship
// fires) and run the same frames; the loaded side also gets an emitter that keeps about 1,000 bullets alive
// on the right half of the field, out of the ship's reach, so the run is the same on both sides but for the
// bullets. A third side runs the same bullets without colliders, to tell the physics' share from the
// pattern's and the drawing's. Frames are whole Engine::RunFrame calls (update, fixed steps, late update,
// render, audio), timed in alternating blocks so that a load from elsewhere on the machine falls on all
// alike. The reported time is the loaded side's per frame; `level_ms` is the same, `baseline_ms` the frame
// without the bullets, `no_collider_ms` the frame with bullets that carry no collider, `bullets` the loaded
// side's live bullets at the end.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "BenchSupport.h"
#include "app/AllTypes.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/render/CameraRenderPass.h"
#include "platform/runtime/InputScript.h"

namespace {

// A ring of ten bullets every turn, turned 7 degrees each time; each bullet vanishes (back to the pool)
// after 100 turns: 1,000 alive once the first have gone. At the level's speed scale they spread 1.56 world
// units from the emitter.
constexpr const char* kPattern = R"(<bulletml><action label="top"><repeat><times>100000</times><action>
  <fire><direction type="sequence">43</direction><speed>1</speed><bulletRef label="b"/></fire>
  <repeat><times>9</times><action><fire><direction type="sequence">36</direction><speed>1</speed>
  <bulletRef label="b"/></fire></action></repeat><wait>1</wait></action></repeat></action>
  <bullet label="b"><action><wait>100</wait><vanish/></action></bullet></bulletml>)";

constexpr int kBullets = 1000;
constexpr int kWarmFrames = 240;   // the title, fire at frame 30, wave 1 under way, the emitter full
constexpr int kBlockFrames = 30;
constexpr int kBlocks = 10;

struct LevelSide {
    platform::Registry registry;
    platform::Engine engine;
    platform::InputScript script;
    platform::BulletPatternManager* emitter = nullptr;
    std::string problem;  ///< empty when the level loaded and is in play
    int frame = 0;

    LevelSide(const std::filesystem::path& folder, bool withBullets, float bulletRadius) {
        std::filesystem::create_directories(folder);
        app::RegisterAllTypes(registry);
        platform::CameraRenderPass::Install(engine);
        if (!benchsupport::LoadHeadless(engine, registry, folder, benchsupport::SourceScene("level1", "level1.json"))) {
            problem = "level1.json did not load";
            return;
        }
        if (!script.Parse("30 press fire\n", "bench.input", folder.string())) {
            problem = "bad input script";
            return;
        }
        platform::Scene& scene = engine.GetScene();
        if (withBullets) {
            platform::SceneObject* guns = scene.FindObject("Guns 1");
            auto* level = guns ? guns->GetComponent<platform::BulletPatternManager>() : nullptr;
            platform::SceneObject* o = scene.CreateObject("Bench Emitter");
            o->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});  // the ship waits at x -1.8
            emitter = o->AddComponent<platform::BulletPatternManager>();
            emitter->pattern = platform::BulletPattern::Parse(kPattern, "bench.xml").pattern;
            emitter->bulletSprite = level ? level->bulletSprite : nullptr;  // drawn as the boss's are
            emitter->bulletSortingOrder = 5;
            emitter->speedScale = 0.015625f;
            emitter->maxBullets = kBullets + 100;
            emitter->cullDistance = 6.0f;
            emitter->bulletRadius = bulletRadius;
            emitter->bulletLayer = "enemyShot";
        }
        for (int i = 0; i < kWarmFrames; ++i) {
            RunFrame();
        }
        const platform::SceneObject* player = engine.GetScene().FindObject("Player");
        if (!player || !player->IsActiveInHierarchy()) {
            problem = "the level is not in play after the warm-up";
        } else if (emitter && emitter->GetBulletCount() < kBullets - 10) {
            problem = "the emitter has " + std::to_string(emitter->GetBulletCount()) + " bullets";
        }
    }
    ~LevelSide() { engine.Shutdown(); }

    void RunFrame() {
        ++frame;
        script.BeforeFrame(engine, frame);
        engine.RunFrame();
        script.AfterFrame(engine, frame);
    }

    double TimeBlock() {
        // fire stays held: the script has nothing more to do
        const double seconds = benchsupport::TimeBlock(kBlockFrames, [this] { engine.RunFrame(); });
        frame += kBlockFrames;
        return seconds;
    }
};

void BM_LevelFrameWithBullets(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "bench_level_frame";
    std::filesystem::create_directories(folder);
    double levelSeconds = 0;
    double baselineSeconds = 0;
    double noColliderSeconds = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            LevelSide level(folder / "level", true, 0.05f);  // the level's own bullet radius
            LevelSide baseline(folder / "baseline", false, 0.0f);
            LevelSide noCollider(folder / "no-collider", true, 0.0f);
            const std::string problem = level.problem + baseline.problem + noCollider.problem;
            if (!problem.empty()) {
                state.SkipWithError(problem.c_str());
                break;
            }
            double l = 0;
            for (int b = 0; b < kBlocks; ++b) {
                l += level.TimeBlock();
                baselineSeconds += baseline.TimeBlock();
                noColliderSeconds += noCollider.TimeBlock();
            }
            levelSeconds += l;
            frames += static_cast<int64_t>(kBlocks) * kBlockFrames;
            state.counters["bullets"] = static_cast<double>(level.emitter->GetBulletCount());
            state.counters["width"] = static_cast<double>(level.engine.GetFrameImage().GetWidth());
            state.counters["height"] = static_cast<double>(level.engine.GetFrameImage().GetHeight());
            state.SetIterationTime(l / (kBlocks * kBlockFrames));
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    if (frames == 0) {
        return;
    }
    const double perFrame = 1000.0 / static_cast<double>(frames);
    state.counters["level_ms"] = levelSeconds * perFrame;
    state.counters["baseline_ms"] = baselineSeconds * perFrame;
    state.counters["no_collider_ms"] = noColliderSeconds * perFrame;
}

BENCHMARK(BM_LevelFrameWithBullets)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace
