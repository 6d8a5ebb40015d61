// One frame of the runtime with many routines and timers alive.
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/timers/TimerManager.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

struct Host : Component {};

Routine EveryFrame(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

Routine EveryTenthOfASecond(int& counter) {
    for (;;) {
        ++counter;
        co_await WaitSeconds{0.1};
    }
}

void FrameWithRoutinesAndTimers(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Runtime runtime;
    Host* host = CreateObject("host")->AddComponent<Host>();
    int resumed = 0;
    int ticked = 0;
    for (int i = 0; i < count; ++i) {
        // Half resume every frame, half wait for time; timers tick at staggered periods.
        host->StartRoutine(i % 2 ? EveryFrame(resumed) : EveryTenthOfASecond(resumed));
        runtime.Timers().Every(0.05 + 0.001 * (i % 50), [&ticked] { ++ticked; });
    }
    for (auto _ : state)
        runtime.Step(1.0f / 60.0f);
    state.counters["routines"] = static_cast<double>(runtime.Routines().Count());
    state.counters["timers"] = static_cast<double>(runtime.Timers().ActiveCount());
    benchmark::DoNotOptimize(resumed + ticked);
}
BENCHMARK(FrameWithRoutinesAndTimers)->Arg(2000)->Unit(benchmark::kMicrosecond);

struct Spinner : Component {
    float angle = 0;
    void OnFrame() override { angle += Runtime::Current().GetTime().Delta(); }
};

// The frame's own cost over many live components (frame, late and physics passes).
void FrameWithComponents(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < state.range(0); ++i)
        CreateObject("spinner")->AddComponent<Spinner>();
    for (auto _ : state)
        runtime.Step(1.0f / 60.0f);
}
BENCHMARK(FrameWithComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
