#include "engine/runtime/Runtime.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// A busy screen: every counter, fade and bar of a wave in flight at once.
constexpr int TweenCount = 10000;
// Long enough that no tween ends during a run, so each iteration is one steady frame.
constexpr float TweenSeconds = 3600.0f;
constexpr std::uint32_t TweenMilliseconds = 3600u * 1000u;
constexpr float FrameSeconds = 0.016f;
constexpr std::int32_t FrameMilliseconds = 16;

void ReportPerTween(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * TweenCount);
    // Seconds per tween update, shown with a prefix (12.3n is 12.3 ns).
    state.counters["per_tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * TweenCount,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Ours: each tween reads its start through a getter and writes every step through a setter.
void EngineFloatTweens(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<float> values(TweenCount, 0.0f);
    float* data = values.data();
    for (int i = 0; i < TweenCount; ++i)
        engine::Tweens::To([data, i] { return data[i]; }, [data, i](float v) { data[i] = v; },
                           1.0f + static_cast<float>(i), TweenSeconds)
            .SetEase(engine::Ease::OutQuad);
    engine::TweenManager& tweens = runtime.Tweens();
    tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds); // every tween has started
    for (auto _ : state) {
        tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    if (tweens.ActiveCount() != TweenCount)
        state.SkipWithError("tweens ended during the run");
    ReportPerTween(state);
}
BENCHMARK(EngineFloatTweens)->Unit(benchmark::kMicrosecond);

// Tweeny, writing the value each step returns into the same kind of float.
void TweenyReturnedValue(benchmark::State& state) {
    std::vector<float> values(TweenCount, 0.0f);
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f + static_cast<float>(i))
                             .during(TweenMilliseconds)
                             .via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (int i = 0; i < TweenCount; ++i)
            values[static_cast<std::size_t>(i)] =
                tweens[static_cast<std::size_t>(i)].step(FrameMilliseconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(TweenyReturnedValue)->Unit(benchmark::kMicrosecond);

// Tweeny, writing through an onStep callback: the closest match to our setter.
void TweenyStepCallback(benchmark::State& state) {
    std::vector<float> values(TweenCount, 0.0f);
    float* data = values.data();
    std::vector<tweeny::tween<float>> tweens;
    tweens.reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
        tweens.push_back(tweeny::from(0.0f)
                             .to(1.0f + static_cast<float>(i))
                             .during(TweenMilliseconds)
                             .via(tweeny::easing::quadraticOut)
                             .onStep([data, i](float v) {
                                 data[i] = v;
                                 return false; // keep the callback
                             }));
    for (auto _ : state) {
        for (auto& tween : tweens)
            tween.step(FrameMilliseconds);
        benchmark::DoNotOptimize(data);
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(TweenyStepCallback)->Unit(benchmark::kMicrosecond);

// The plainest peer: each tween is its start, end, length and time so far; a step returns
// value = start + (end - start) * ease(t), and the caller stores it. The same curve as ours.
void HandWrittenReturnedValue(benchmark::State& state) {
    struct PlainTween {
        float from;
        float to;
        float seconds;
        float elapsed;

        float Step(float delta) {
            elapsed += delta;
            const float t = std::min(elapsed / seconds, 1.0f);
            return from + (to - from) * engine::Evaluate(engine::Ease::OutQuad, t);
        }
    };
    std::vector<float> values(TweenCount, 0.0f);
    std::vector<PlainTween> tweens;
    tweens.reserve(TweenCount);
    for (int i = 0; i < TweenCount; ++i)
        tweens.push_back({0.0f, 1.0f + static_cast<float>(i), TweenSeconds, 0.0f});
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i)
            values[i] = tweens[i].Step(FrameSeconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    ReportPerTween(state);
}
BENCHMARK(HandWrittenReturnedValue)->Unit(benchmark::kMicrosecond);

} // namespace
