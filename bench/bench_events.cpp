// Raising one event to 10 callbacks: the game's event bus beside a Boost.Signals2 signal with
// the same 10 slots.
#include "core/EventManager.h"
#include "core/IntArgs.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <boost/signals2.hpp>

#include <array>
#include <memory>

namespace {

using Kel::Managers::Events::Callback;
using Kel::Managers::Events::EventArgs;
using Kel::Managers::Events::EventManager;
using Kel::Managers::Events::IntArgs;

constexpr int ListenerCount = 10;

struct Counter {
    long hits = 0;
    // The cast is unchecked, so whoever raises the event must pass an IntArgs. With the value 1
    // used here, each raise adds 1 to each receiver.
    void Hit(const EventArgs* args) { hits += static_cast<const IntArgs*>(args)->value; }
};

struct CounterComponent : engine::Component {
    long hits = 0;
    void Hit(const EventArgs* args) { hits += static_cast<const IntArgs*>(args)->value; }
};

// Plain receivers.
void BusRaise(benchmark::State& state) {
    // Declared before the bus, so it is still alive when the bus is destroyed.
    engine::Runtime runtime;
    EventManager bus;
    bus.Initialize();
    std::array<Counter, ListenerCount> counters{};
    for (Counter& counter : counters)
        bus.Register(EventTypes::ButtonDown, Callback::Of<&Counter::Hit>(counter));
    // Built once outside the loop, so the time is that of the dispatch and not of making
    // arguments.
    const IntArgs args(1);
    for (auto _ : state) {
        bus.InvokeEvent(EventTypes::ButtonDown, &args);
        // Makes the compiler treat the counters as read after each raise, so it cannot merge or
        // drop the additions.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].hits);
}
BENCHMARK(BusRaise);

void SignalRaise(benchmark::State& state) {
    boost::signals2::signal<void(const EventArgs*)> signal;
    std::array<Counter, ListenerCount> counters{};
    // Each slot holds a reference into the array, which must therefore stay in place as long as
    // the signal may be raised.
    for (Counter& counter : counters)
        signal.connect([&counter](const EventArgs* args) { counter.Hit(args); });
    const IntArgs args(1);
    for (auto _ : state) {
        signal(&args);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0].hits);
}
BENCHMARK(SignalRaise);

// Receivers that may be destroyed: components through handles on the bus, slots tracking
// the receiver's lifetime on the signal.
void BusRaiseToComponents(benchmark::State& state) {
    engine::Runtime runtime;
    EventManager bus;
    bus.Initialize();
    for (int i = 0; i < ListenerCount; ++i) {
        // CreateObject needs the runtime above. The components belong to their scene objects, so
        // nothing is freed here.
        auto* counter = engine::CreateObject("listener")->AddComponent<CounterComponent>();
        bus.Register(EventTypes::ButtonDown, Callback::Of<&CounterComponent::Hit>(*counter));
    }
    const IntArgs args(1);
    for (auto _ : state) {
        bus.InvokeEvent(EventTypes::ButtonDown, &args);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BusRaiseToComponents);

void SignalRaiseToTrackedReceivers(benchmark::State& state) {
    using Signal = boost::signals2::signal<void(const EventArgs*)>;
    Signal signal;
    std::array<std::shared_ptr<Counter>, ListenerCount> counters;
    for (auto& counter : counters) {
        counter = std::make_shared<Counter>();
        // The slot is bound to the raw pointer so that it does not keep its receiver alive.
        // track_foreign watches the std::shared_ptr instead: each raise locks it for the call, and
        // a slot whose receiver has gone is disconnected. That locking is the extra cost over
        // SignalRaise.
        signal.connect(Signal::slot_type(&Counter::Hit, counter.get(), boost::placeholders::_1)
                           .track_foreign(counter));
    }
    const IntArgs args(1);
    for (auto _ : state) {
        signal(&args);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters[0]->hits);
}
BENCHMARK(SignalRaiseToTrackedReceivers);

} // namespace
