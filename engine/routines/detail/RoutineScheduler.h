#pragma once

#include "engine/core/Ref.h"
#include "engine/routines/Routine.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;

/// The bookkeeping of one started routine; the coroutine frames point at it.
struct RoutineEntry {
    std::uint64_t id = 0;
    RoutineScheduler* scheduler = nullptr;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    Routine::Handle top;
    std::coroutine_handle<> leaf;
    Routine::Wait wait = Routine::Wait::None;
    double until = 0;
    std::function<bool()> condition;
    std::uint64_t issuedFrame = 0;
    bool running = false;
    bool stopped = false;
    bool failed = false;
};

/// Runs the routines of one runtime: resumes each one when what it waits for has come.
/// A wait never ends in the frame it began, except a wait for the end of that frame.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();

    RoutineHandle Start(Routine routine, Component& owner);
    void Stop(RoutineHandle routine);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;
    std::size_t Count() const;

    /// Frame phase 3: resumes routines waiting for the next frame, for time or a condition.
    void ResumeFrameWaits();
    /// Frame phase 4: resumes routines waiting for the end of the frame.
    void ResumeEndOfFrameWaits();

    /// Called by a suspending coroutine to record what it waits for.
    void Suspend(RoutineEntry& entry, std::coroutine_handle<> leaf, Routine::Wait wait,
                 double until = 0, std::function<bool()> condition = {});

private:
    void Resume(RoutineEntry& entry);
    void Finish(RoutineEntry& entry);
    RoutineEntry* Find(std::uint64_t id) const;
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<RoutineEntry>> entries_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool needsCompact_ = false;
};

} // namespace engine
