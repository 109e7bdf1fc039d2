// Per-frame cost of state machines: 1,000 machines, each running one every-frame action, against the same
// number of objects with a bare behaviour; and machines running the standard Wait + FloatCompare at 1k, 10k
// and 100k beside the bare baseline at the same sizes (goal: within 2x of it, flat per machine); and 1,000
// such machines comparing a variable written every frame, which wakes them all (against the one-action row).
// Counter "per_machine_frame" is the time per machine and frame.
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "actions/misc/AddFsmFloat.h"
#include "platform/actions/flow/FlowActions.h"
#include "platform/actions/variables/VariableActions.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr int kMachines = 1000;

class Bare : public platform::Behaviour {
public:
    float x = 0.0f;
    void Update() override { x += 1.0f; }
};

void Report(benchmark::State& state, int machines = kMachines) {
    state.counters["per_machine_frame"] = benchsupport::TimePerItem(state, machines);
}

void BM_MachinesRunningAnActionPerFrame(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < kMachines; ++i) {
        platform::SceneObject* o = engine.GetScene().CreateObject("M" + std::to_string(i));
        auto* m = o->AddComponent<platform::StateMachine>();
        m->name = "Counter";
        m->AddVariable("count", platform::VariableKind::Float);
        auto& add = m->AddState("Count").AddAction<game::AddFsmFloat>();
        add.sceneNode = platform::OwnerOrObject::UseOwner();
        add.variableName = std::string("count");
        add.addValue = 1.0f;
        add.everyFrame = true;
    }
    engine.RunFrame();  // start: prepare and enter
    for (auto _ : state) {
        engine.RunFrame();
    }
    Report(state);
}
BENCHMARK(BM_MachinesRunningAnActionPerFrame)->Unit(benchmark::kMicrosecond);

void BM_BaselineBareBehaviours(benchmark::State& state) {
    platform::Engine engine;
    for (int i = 0; i < kMachines; ++i) {
        engine.GetScene().CreateObject("B" + std::to_string(i))->AddComponent<Bare>();
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    Report(state);
}
BENCHMARK(BM_BaselineBareBehaviours)->Unit(benchmark::kMicrosecond);

// A long Wait (never finishing in the run) beside an every-frame FloatCompare of a variable: the usual timer
// state of a level script.
void BM_MachinesWaitingAndComparing(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < count; ++i) {
        platform::SceneObject* o = engine.GetScene().CreateObject("M" + std::to_string(i));
        auto* m = o->AddComponent<platform::StateMachine>();
        m->name = "Timer";
        platform::Variable& hp = m->AddVariable("hp", platform::VariableKind::Float);
        hp.SetFloat(10.0f);
        platform::State& s = m->AddState("Wait");
        auto& wait = s.AddAction<platform::Wait>();
        wait.Reset();
        wait.seconds = 1.0e9f;
        wait.finishEvent.Set("DONE");
        auto& compare = s.AddAction<platform::stdactions::CompareNumbers<platform::VariableKind::Float>>();
        compare.Reset();
        compare.value.Bind(&hp);
        compare.compareTo = 0.0f;
        compare.lessThan.Set("DEAD");
        compare.everyFrame = true;
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    Report(state, count);
}
BENCHMARK(BM_MachinesWaitingAndComparing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_BaselineBareBehavioursAtScale(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < count; ++i) {
        engine.GetScene().CreateObject("B" + std::to_string(i))->AddComponent<Bare>();
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    Report(state, count);
}
BENCHMARK(BM_BaselineBareBehavioursAtScale)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A variable written every frame before the machines run, so each machine wakes in every frame.
class Writer : public platform::Behaviour {
public:
    platform::Variable* score = nullptr;
    void Update() override { score->SetFloat(score->GetFloat() + 1.0f); }
};

void BM_MachinesComparingAVariableWrittenEveryFrame(benchmark::State& state) {
    platform::Engine engine;
    platform::Variable score("score", platform::VariableKind::Float);
    engine.GetScene().CreateObject("W")->AddComponent<Writer>()->score = &score;
    for (int i = 0; i < kMachines; ++i) {
        platform::SceneObject* o = engine.GetScene().CreateObject("M" + std::to_string(i));
        auto* m = o->AddComponent<platform::StateMachine>();
        platform::State& s = m->AddState("Watch");
        auto& wait = s.AddAction<platform::Wait>();
        wait.seconds = 1.0e9f;
        auto& compare = s.AddAction<platform::stdactions::CompareNumbers<platform::VariableKind::Float>>();
        compare.value.Bind(&score);
        compare.compareTo = -1.0f;
        compare.lessThan.Set("NEVER");
        compare.everyFrame = true;
    }
    engine.RunFrame();
    for (auto _ : state) {
        engine.RunFrame();
    }
    Report(state);
}
BENCHMARK(BM_MachinesComparingAVariableWrittenEveryFrame)->Unit(benchmark::kMicrosecond);
} // namespace
