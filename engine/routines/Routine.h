#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;
struct RoutineEntry;

/// Suspend until the next frame's routine phase.
struct NextFrame {};
/// Suspend until the end of the frame (after rendering, before deferred destroys).
struct EndOfFrame {};
/// Suspend for seconds of game time (scaled; a time scale of 0 holds it).
struct WaitSeconds {
    double seconds;
};
/// Suspend for seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
};
/// Suspend until the condition holds; it is checked once per frame.
struct WaitUntil {
    std::function<bool()> condition;
};

/// A routine: a coroutine run by the runtime over several frames, owned by a component
/// (`Component::StartRoutine`). It may co_await the waits above or another Routine, which
/// then runs at once and resumes the caller when it ends. A routine ends with its owner's
/// OnDisable or destruction; an exception escaping it is logged and ends it.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait : std::uint8_t { None, NextFrame, EndOfFrame, GameTime, RealTime, Condition };

    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;

        /// At its end a routine resumes the routine that awaited it, if any.
        struct ResumeCaller {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle self) noexcept;
            void await_resume() noexcept {}
        };

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        ResumeCaller final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        std::suspend_always await_transform(WaitUntil wait);
        auto await_transform(Routine&& child) {
            struct AwaitChild {
                Routine child;
                RoutineEntry* entry;
                bool await_ready() noexcept { return !child.handle_; }
                std::coroutine_handle<> await_suspend(Handle caller) noexcept {
                    child.handle_.promise().entry = entry;
                    child.handle_.promise().continuation = caller;
                    return child.handle_;
                }
                void await_resume() noexcept {}
            };
            return AwaitChild{std::move(child), entry};
        }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Release(); }

    bool Valid() const { return static_cast<bool>(handle_); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    void Release() {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle Take() { return std::exchange(handle_, {}); }

    Handle handle_;
};

/// Names a started routine so that it can be stopped; empty when it ended or never started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    std::uint64_t id_ = 0;
};

} // namespace engine
