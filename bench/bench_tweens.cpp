#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <benchmark/benchmark.h>
#include <tweeny/tweeny.h>

#include <algorithm>
#include <cmath>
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

// Ours on floats written in place: no getter or setter between the tween and the value.
void EngineFloatTweensInPlace(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<float> values(TweenCount, 0.0f);
    for (int i = 0; i < TweenCount; ++i)
        engine::Tweens::To(values[static_cast<std::size_t>(i)], 1.0f + static_cast<float>(i),
                           TweenSeconds)
            .SetEase(engine::Ease::OutQuad);
    engine::TweenManager& tweens = runtime.Tweens();
    tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds); // every tween has started
    for (auto _ : state) {
        tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    if (tweens.ActiveCount() != TweenCount)
        state.SkipWithError("tweens ended during the run");
    ReportPerTween(state);
}
BENCHMARK(EngineFloatTweensInPlace)->Unit(benchmark::kMicrosecond);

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

// Arrows in flight: each hops across in its own space, tilts a child and grows, as the
// archers' shots do; three tweens per arrow write their transforms every frame.
constexpr int ArrowCount = 1000;
constexpr float HopPower = 3.0f;
const engine::Vector3 TiltEnd{80.0f, 0.0f, 0.0f};
constexpr float GrowTo = 1.5f;

struct Arrows {
    Arrows() {
        for (int i = 0; i < ArrowCount; ++i) {
            engine::SceneObject* arrow = engine::CreateObject("Arrow");
            engine::SceneObject* tilt = engine::CreateObject("Tilt", &arrow->GetTransform());
            bodies.push_back(&arrow->GetTransform());
            tilts.push_back(&tilt->GetTransform());
            ends.push_back({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        }
    }

    engine::Runtime runtime;
    std::vector<engine::Transform*> bodies;
    std::vector<engine::Transform*> tilts;
    std::vector<engine::Vector3> ends;
};

void ReportPerArrow(benchmark::State& state) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * ArrowCount);
}

void EngineArrowTweens(benchmark::State& state) {
    Arrows arrows;
    for (int i = 0; i < ArrowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        engine::Tweens::JumpLocal(*arrows.bodies[k], arrows.ends[k], HopPower, 1, TweenSeconds)
            .SetEase(engine::Ease::Linear);
        engine::Tweens::RotateLocalEuler(*arrows.tilts[k], TiltEnd, TweenSeconds);
        engine::Tweens::Scale(*arrows.bodies[k], GrowTo, TweenSeconds)
            .SetEase(engine::Ease::OutSine);
    }
    engine::TweenManager& tweens = arrows.runtime.Tweens();
    tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds);
    for (auto _ : state) {
        tweens.Advance(engine::TweenUpdate::GameTime, FrameSeconds);
        benchmark::ClobberMemory();
    }
    if (tweens.ActiveCount() != 3 * ArrowCount)
        state.SkipWithError("tweens ended during the run");
    ReportPerArrow(state);
}
BENCHMARK(EngineArrowTweens)->Unit(benchmark::kMicrosecond);

// The same writes from a plain loop over the arrows' start and end values: what the
// transforms cost without any tween around them.
void HandWrittenArrowWrites(benchmark::State& state) {
    struct Flight {
        engine::Transform* body;
        engine::Transform* tilt;
        engine::Vector3 from;
        engine::Vector3 to;
        engine::Vector3 tiltFrom;
        engine::Vector3 tiltTo;
        engine::Vector3 scaleFrom;
        float elapsed;
    };
    Arrows arrows;
    std::vector<Flight> flights;
    for (int i = 0; i < ArrowCount; ++i) {
        const auto k = static_cast<std::size_t>(i);
        flights.push_back({arrows.bodies[k], arrows.tilts[k], arrows.bodies[k]->LocalPosition(),
                           arrows.ends[k], arrows.tilts[k]->LocalEulerAngles(), TiltEnd,
                           arrows.bodies[k]->LocalScale(), 0.0f});
    }
    for (auto _ : state) {
        for (Flight& flight : flights) {
            flight.elapsed += FrameSeconds;
            const float t = std::min(flight.elapsed / TweenSeconds, 1.0f);
            const float hop = 4.0f * t * (1.0f - t);
            const float rise = 1.0f - (1.0f - t) * (1.0f - t);
            flight.body->SetLocalPosition(
                {flight.from.x + (flight.to.x - flight.from.x) * t,
                 flight.from.y + HopPower * hop + (flight.to.y - flight.from.y) * rise,
                 flight.from.z + (flight.to.z - flight.from.z) * t});
            const float tilt = engine::Evaluate(engine::DefaultEase, t);
            flight.tilt->SetLocalEulerAngles(flight.tiltFrom +
                                             (flight.tiltTo - flight.tiltFrom) * tilt);
            const float grow = engine::Evaluate(engine::Ease::OutSine, t);
            flight.body->SetLocalScale(flight.scaleFrom +
                                       (engine::Vector3::One() * GrowTo - flight.scaleFrom) * grow);
        }
        benchmark::ClobberMemory();
    }
    ReportPerArrow(state);
}
BENCHMARK(HandWrittenArrowWrites)->Unit(benchmark::kMicrosecond);

} // namespace
