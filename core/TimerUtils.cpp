/*
 * Starts game-time timers, optionally tied to a scene object. A tied call wraps the action in
 * WhileAlive, which checks the object at each tick and ends the timer through a shared
 * subscription once the object is gone.
 */
#include "core/TimerUtils.h"

#include "engine/core/Ref.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/timers/TimerManager.h"

#include <memory>

namespace Kel::Utility {

namespace {

// The engine's own tie also ends a timer when its object is merely deactivated; these calls
// end only with the object's destruction, so the tie is a handle checked at every tick.
std::function<void()> WhileAlive(std::function<void()> action, engine::SceneObject* obj,
                                 std::shared_ptr<engine::Subscription> self) {
    return [action = std::move(action), object = engine::Ref<engine::SceneObject>(obj), self] {
        // Destruction is noticed only at the next tick: with a period of 2 seconds and an object
        // destroyed at second 5, the action runs at 2 and 4, and the tick at 6 disposes the timer.
        if (!object) {
            self->Dispose();
            return;
        }
        // Calling an empty std::function would throw.
        if (action)
            action();
    };
}

} // namespace

engine::Subscription TimerUtils::Delay(double second, std::function<void()> action) {
    return engine::Runtime::Current().Timers().After(second, std::move(action));
}

engine::Subscription TimerUtils::Interval(double second, std::function<void()> action) {
    return engine::Runtime::Current().Timers().Every(second, std::move(action));
}

engine::Subscription TimerUtils::Delay(double second, std::function<void()> action,
                                       engine::SceneObject* obj) {
    // A null handle would look like a destroyed object at the tick, and the action would be
    // skipped.
    if (!obj)
        return Delay(second, std::move(action));
    // The callback is built before its subscription exists, so both share this holder, which is
    // filled once After returns.
    auto self = std::make_shared<engine::Subscription>();
    *self =
        engine::Runtime::Current().Timers().After(second, WhileAlive(std::move(action), obj, self));
    return *self;
}

engine::Subscription TimerUtils::Interval(double second, std::function<void()> action,
                                          engine::SceneObject* obj) {
    if (!obj)
        return Delay(second, std::move(action));
    auto self = std::make_shared<engine::Subscription>();
    *self =
        engine::Runtime::Current().Timers().Every(second, WhileAlive(std::move(action), obj, self));
    return *self;
}

} // namespace Kel::Utility
