#pragma once

#include "engine/timers/Subscription.h"

#include <functional>

namespace engine {
class SceneObject;
}

namespace Kel::Utility {

/// One-shot and repeating calls on the engine's game-time timers. Disposing the returned
/// subscription ends the call.
class TimerUtils {
public:
    /// Calls `action` once, `second` seconds from now.
    static engine::Subscription Delay(double second, std::function<void()> action);
    /// Calls `action` every `second` seconds, the first time one period from now.
    static engine::Subscription Interval(double second, std::function<void()> action);
    /// The same, also ending when `obj` is destroyed (it is never called after that); a
    /// null `obj` ties it to nothing.
    static engine::Subscription Delay(double second, std::function<void()> action,
                                      engine::SceneObject* obj);
    static engine::Subscription Interval(double second, std::function<void()> action,
                                         engine::SceneObject* obj);
};

} // namespace Kel::Utility
