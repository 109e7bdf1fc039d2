// Per-frame cost of state machines: 1,000 machines, each running one every-frame action, against the same
// number of objects with a bare behaviour. Counter "per_machine_frame" is the time per machine and frame.
#include <benchmark/benchmark.h>

#include "actions/misc/AddFsmFloat.h"
#include "platform/fsm/StateMachine.h"
#include "platform/runtime/Engine.h"

namespace {

constexpr int kMachines = 1000;

class Bare : public platform::Behaviour {
public:
    float x = 0.0f;
    void Update() override { x += 1.0f; }
};

void Report(benchmark::State& state) {
    state.counters["per_machine_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kMachines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

} // namespace
