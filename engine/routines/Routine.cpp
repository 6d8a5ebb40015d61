/*
 * Connects coroutines to the scheduler. Each co_await of a wait goes through await_transform,
 * which notes the wait in the routine's entry before the coroutine suspends and control returns to
 * the scheduler. When a routine ends, control passes to the one that awaited it, or back to the
 * scheduler.
 */
#include "engine/routines/Routine.h"

#include "engine/core/Log.h"
#include "engine/routines/detail/RoutineScheduler.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <exception>
#include <string>

namespace engine {

std::coroutine_handle<> Routine::promise_type::ResumeCaller::await_suspend(Handle self) noexcept {
    promise_type& promise = self.promise();
    // A failed routine does not hand control back to the routine that awaited it.
    if (promise.continuation && !(promise.entry && promise.entry->failed))
        return promise.continuation;
    // The no-op coroutine makes the scheduler's resume() call return.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown error";
    try {
        // Rethrows the exception in flight, which is the way to reach its message from here.
        throw;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
    }
    std::string owner;
    if (entry)
        if (Component* component = entry->ownerRef.Get())
            owner = " on '" + component->Owner().Name() + "'";
    Log::Error("a routine" + owner + " failed and was stopped: " + what);
    // The entry is shared by the whole chain of awaiting routines, so a failure in a child ends
    // its callers too.
    if (entry)
        entry->failed = true;
}

namespace {

std::suspend_always SuspendFor(Routine::promise_type& promise, Routine::Wait wait, double until,
                               std::function<bool()> condition = {}) {
    // The handle is that of the routine doing the waiting, which may be a nested child, so the
    // scheduler later resumes that one directly.
    if (promise.entry)
        promise.entry->scheduler->Suspend(*promise.entry, Routine::Handle::from_promise(promise),
                                          wait, until, std::move(condition));
    return {};
}

const Time& Clock() {
    return Runtime::Current().GetTime();
}

} // namespace

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    return SuspendFor(*this, Wait::NextFrame, 0);
}

std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    return SuspendFor(*this, Wait::EndOfFrame, 0);
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds wait) {
    // Stored as a deadline: 1.5 seconds asked for at game time 12 is due at 13.5.
    return SuspendFor(*this, Wait::GameTime, Clock().GameTime() + wait.seconds);
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds wait) {
    return SuspendFor(*this, Wait::RealTime, Clock().RealTime() + wait.seconds);
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil wait) {
    return SuspendFor(*this, Wait::Condition, 0, std::move(wait.condition));
}

} // namespace engine
