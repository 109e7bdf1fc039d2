// Per-frame cost of a bullet pattern at its bullet limit, beside the same number of scene objects with
// sprites that nothing moves (the baseline: what the frame costs without the pattern's work). The scale
// curve runs 1k, 10k and 100k bullets, every one of them turning every turn; counter "per_bullet" is the
// frame time per bullet, to compare with the baseline's "per_bullet" at the same size.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/bullets/BulletPatternManager.h"
#include "platform/math/MathUtil.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/runtime/Engine.h"

namespace {

// Rings of aimed bullets every few turns, each bullet turning as it flies: every bullet runs actions.
constexpr const char* kPattern = R"(<bulletml><action label="top"><repeat><times>100000</times><action>
  <fire><direction type="absolute">$rand * 360</direction><bulletRef label="b"/></fire>
  <repeat><times>23</times><action><fire><direction type="sequence">15</direction><bulletRef label="b"/></fire>
  </action></repeat><wait>3</wait></action></repeat></action>
  <bullet label="b"><speed>1</speed><action><repeat><times>1000</times><action>
  <changeDirection><direction type="relative">20</direction><term>10</term></changeDirection><wait>10</wait>
  </action></repeat></action></bullet></bulletml>)";

/// One frame per iteration of a boss firing `pattern` once it has reached its limit of `bullets` (nothing is
/// culled); counter "bullets" is the live count at the end.
void FramesAtTheLimit(benchmark::State& state, const std::string& pattern, int32_t bullets) {
    platform::Engine engine;
    engine.GetTime().SetFrameDelta(1.0f / 60.0f);  // one turn a frame
    auto* m = engine.GetScene().CreateObject("Boss")->AddComponent<platform::BulletPatternManager>();
    m->pattern = platform::BulletPattern::Parse(pattern, "bench.xml").pattern;
    m->maxBullets = bullets;
    m->cullDistance = 0.0f;
    while (m->GetBulletCount() < bullets) {
        engine.RunFrame();
    }
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["bullets"] = static_cast<double>(m->GetBulletCount());
}

void BM_PatternAtItsLimit(benchmark::State& state) {
    FramesAtTheLimit(state, kPattern, static_cast<int32_t>(state.range(0)));
}
BENCHMARK(BM_PatternAtItsLimit)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void PerBullet(benchmark::State& state, int64_t bullets) {
    state.counters["per_bullet"] = benchsupport::TimePerItem(state, bullets);
}

// A pattern that fills `bullets` in 100 turns: a fan of bullets/100 every turn, each bullet turning a
// little every turn (a changeDirection over 10 turns, renewed every 10) for as long as the bench runs.
std::string ScalePattern(int64_t bullets) {
    return R"(<bulletml><action label="top"><repeat><times>100000</times><action>
      <fire><direction type="absolute">$rand * 360</direction><bulletRef label="b"/></fire>
      <repeat><times>)" + std::to_string(bullets / 100 - 1) + R"(</times><action>
      <fire><direction type="sequence">7</direction><bulletRef label="b"/></fire></action></repeat>
      <wait>1</wait></action></repeat></action>
      <bullet label="b"><speed>0.01</speed><action><repeat><times>100000</times><action>
      <changeDirection><direction type="relative">20</direction><term>10</term></changeDirection><wait>10</wait>
      </action></repeat></action></bullet></bulletml>)";
}

void BM_PatternScaleCurve(benchmark::State& state) {
    const auto bullets = static_cast<int32_t>(state.range(0));
    FramesAtTheLimit(state, ScalePattern(bullets), bullets);
    PerBullet(state, bullets);
}
BENCHMARK(BM_PatternScaleCurve)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The scale curve's baseline: the same number of plain records {position, rotation, motion} moved and turned
// by the same maths in one flat loop (what the bullets' own arithmetic costs, without scene or pattern).
void BM_BaselineFlatBulletLoop(benchmark::State& state) {
    struct Record {
        platform::Vector3 position;
        platform::Quaternion rotation;
        platform::BulletMotion motion;
    };
    std::vector<Record> records(static_cast<size_t>(state.range(0)));
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].motion.direction = static_cast<float>(i % 360);
        records[i].motion.speed = 0.01f;
    }
    for (auto _ : state) {
        for (Record& r : records) {
            r.motion.direction = platform::Repeat360(r.motion.direction + 2.0f);
            const platform::Vector2 step = r.motion.WorldStep(1.0f);
            r.position = {r.position.x + step.x, r.position.y + step.y, r.position.z};
            r.rotation = platform::BulletRotation(r.motion.direction);
        }
        benchmark::DoNotOptimize(records.data());
    }
    PerBullet(state, state.range(0));
}
BENCHMARK(BM_BaselineFlatBulletLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BaselineStillSprites(benchmark::State& state) {
    platform::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) {
        engine.GetScene().CreateObject("Bullet")->AddComponent<platform::SpriteRenderer>();
    }
    for (auto _ : state) {
        engine.RunFrame();
    }
    PerBullet(state, state.range(0));
}
BENCHMARK(BM_BaselineStillSprites)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
