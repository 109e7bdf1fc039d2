// Per-frame cost of tween steps at scale: 10,000 state machines each making one TweenMoveUpdate2 step per
// frame, beside the bare smoothing step on plain arrays, the package call alone, and self-running tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchSupport.h"
#include "actions/tween/TweenMoveUpdate2.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"
#include "platform/tween/SmoothDamp.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenUpdate.h"

using namespace platform;

namespace {

constexpr int kCount = 10000;
constexpr float kFrame = 1.0f / 60.0f;

/// Reports the cost of one step: "time_per_step" is the time of an iteration divided by the steps it made.
void PerStep(benchmark::State& state, int stepsPerIteration) {
    state.SetItemsProcessed(state.iterations() * stepsPerIteration);
    state.counters["time_per_step"] = benchsupport::TimePerItem(state, stepsPerIteration);
}

/// kCount objects and the one target they follow; each iteration moves the target a frame's way on, then
/// makes one `step(i)` for every object.
struct Followers {
    Engine engine;
    Scene& scene = engine.GetScene();
    SceneObject* target = scene.CreateObject("Target");
    std::vector<SceneObject*> objects;

    Followers() {
        for (int i = 0; i < kCount; ++i) {
            objects.push_back(scene.CreateObject("E"));
        }
    }

    template <class Step>
    void Run(benchmark::State& state, Step step) {
        float t = 0.0f;
        for (auto _ : state) {
            t += kFrame;
            target->GetTransform().SetPosition({t, 0, 0});
            for (int i = 0; i < kCount; ++i) {
                step(i);
            }
        }
        PerStep(state, kCount);
    }
};

/// Baseline: the smoothing step of every axis of 10,000 points toward their targets, on plain arrays.
void BM_BareSmoothingStep(benchmark::State& state) {
    std::vector<float> x(kCount * 3), target(kCount * 3);
    for (int i = 0; i < kCount * 3; ++i) {
        target[i] = static_cast<float>(i % 97) * 0.1f;
    }
    for (auto _ : state) {
        for (int i = 0; i < kCount * 3; ++i) {
            x[i] = SmoothDamp::Step(x[i], target[i], 0.05f, kFrame);
        }
        benchmark::DoNotOptimize(x.data());
        benchmark::ClobberMemory();
    }
    PerStep(state, kCount);
}
BENCHMARK(BM_BareSmoothingStep);

/// The package's move update call on 10,000 objects following one target, without state machines; with
/// orient to path (argument 1) each call also turns the object.
void BM_MoveUpdateCalls(benchmark::State& state) {
    const bool orient = state.range(0) != 0;
    Followers f;
    std::vector<TweenArgs> args(kCount);
    for (TweenArgs& a : args) {
        a.Set("position", Ref<SceneObject>(f.target));
        a.Set("time", 1.0f);
        a.Set("islocal", false);
        a.Set("axis", std::string());
        a.Set("orienttopath", orient);
    }
    f.Run(state, [&](int i) { TweenUpdate::Move(*f.objects[i], args[i], kFrame); });
}
BENCHMARK(BM_MoveUpdateCalls)->Arg(0)->Arg(1)->ArgName("orient");

/// The same calls on arguments resolved once (as the state-machine action keeps them between steps).
void BM_MoveUpdateCallsResolved(benchmark::State& state) {
    const bool orient = state.range(0) != 0;
    Followers f;
    std::vector<TweenMoveArgs> args(kCount);
    for (TweenMoveArgs& a : args) {
        a.position.kind = TweenPoint::Kind::Object;
        a.position.object = f.target;
        a.orientToPath = orient;
    }
    f.Run(state, [&](int i) { TweenUpdate::Move(*f.objects[i], args[i], kFrame, nullptr); });
}
BENCHMARK(BM_MoveUpdateCallsResolved)->Arg(0)->Arg(1)->ArgName("orient");

/// 10,000 machines, each with one TweenMoveUpdate2 following a moving target (orient to path on), one
/// engine frame per iteration: the step in the chosen phase plus the machine's per-frame dispatch.
void BM_MachinesMoveStep(benchmark::State& state) {
    const auto phase = static_cast<game::TweenMoveUpdate2::UpdateCallType>(state.range(0));
    Engine engine;
    engine.GetTime().SetFrameDelta(kFrame);
    engine.GetTime().SetFixedDeltaTime(kFrame);  // one fixed step per frame
    Scene& scene = engine.GetScene();
    SceneObject* target = scene.CreateObject("Target");
    for (int i = 0; i < kCount; ++i) {
        SceneObject* o = scene.CreateObject("Enemy");
        o->GetTransform().SetPosition({static_cast<float>(i % 100), static_cast<float>(i / 100), 0});
        auto* m = o->AddComponent<StateMachine>();
        auto& a = m->AddState("Follow").AddAction<game::TweenMoveUpdate2>();
        a.transformPosition = target;
        a.vectorPosition = Vector3{0, 1, 0};
        a.updateCall = phase;
    }
    engine.RunFrame();  // start every machine (the entry steps)
    float t = 0.0f;
    for (auto _ : state) {
        t += kFrame;
        target->GetTransform().SetPosition({t, 0, 0});
        engine.RunFrame();
    }
    PerStep(state, kCount);
}
BENCHMARK(BM_MachinesMoveStep)->Arg(0)->Arg(1)->Arg(2)->ArgName("phase");

/// 10,000 self-running move tweens, one system update per iteration.
void BM_TweenSystemUpdate(benchmark::State& state) {
    Engine engine;
    Scene& scene = engine.GetScene();
    TweenSystem& tweens = scene.GetSystem<TweenSystem>();
    for (int i = 0; i < kCount; ++i) {
        TweenSettings s;
        s.target = scene.CreateObject("T");
        s.to = {5, 0, 0};
        s.loops = -1;
        s.loopType = LoopType::Yoyo;
        s.ease = Ease::InOutSine;
        tweens.Add(s);
    }
    for (auto _ : state) {
        tweens.Update(kFrame);
    }
    PerStep(state, kCount);
}
BENCHMARK(BM_TweenSystemUpdate);

} // namespace
