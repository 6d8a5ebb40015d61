/*
 * Runs routines from start to end, one entry each. Start runs a routine at once up to its first
 * wait; Suspend notes what it waits for, and the two per-frame passes resume those that are due.
 * Finish destroys the coroutine but leaves an empty entry, which Compact erases once no pass is
 * walking the list. A null top therefore means finished, while stopped marks one that must end as
 * soon as it leaves the call stack.
 */
#include "engine/routines/detail/RoutineScheduler.h"

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_)
        if (entry->top)
            entry->top.destroy();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component& owner) {
    if (!routine.Valid())
        return {};
    auto owned = std::make_unique<RoutineEntry>();
    RoutineEntry& entry = *owned;
    entry.id = nextId_++;
    entry.scheduler = this;
    entry.owner = &owner;
    entry.ownerRef = &owner;
    entry.top = routine.Take();
    entry.top.promise().entry = &entry;
    entry.leaf = entry.top;
    entries_.push_back(std::move(owned));
    ++owner.routineCount_;
    // Copied out because Resume may finish the routine and erase its entry, leaving the reference
    // dangling.
    const std::uint64_t id = entry.id;
    Resume(entry);
    return IsRunning(RoutineHandle(id)) ? RoutineHandle(id) : RoutineHandle{};
}

void RoutineScheduler::Suspend(RoutineEntry& entry, std::coroutine_handle<> leaf,
                               Routine::Wait wait, double until, std::function<bool()> condition) {
    // The leaf is the innermost waiting routine, while top stays the outermost, which owns the
    // rest.
    entry.leaf = leaf;
    entry.wait = wait;
    entry.until = until;
    entry.condition = std::move(condition);
    entry.issuedFrame = time_.FrameCount();
}

void RoutineScheduler::Resume(RoutineEntry& entry) {
    entry.running = true;
    // Cleared before resuming, since the coroutine sets its next wait through Suspend during the
    // call.
    entry.wait = Routine::Wait::None;
    entry.leaf.resume();
    entry.running = false;
    if (entry.stopped || entry.failed || entry.top.done())
        Finish(entry);
}

void RoutineScheduler::Finish(RoutineEntry& entry) {
    // Already finished. Since top is emptied before the frame is destroyed, a destructor in that
    // frame that stops the same routine ends here.
    if (!entry.top)
        return;
    // A coroutine must be suspended to be destroyed, so this only leaves a mark; Resume calls
    // Finish again once control is back.
    if (entry.running) {
        // It is on the call stack (it stopped itself, or its owner went away inside it).
        entry.stopped = true;
        return;
    }
    // Destroying the outermost frame also destroys the routines it was waiting on.
    Routine::Handle top = std::exchange(entry.top, {});
    entry.leaf = {};
    entry.condition = {};
    // An owner whose handle is gone is being torn down; its count no longer matters.
    if (Component* owner = entry.ownerRef.Get(); owner && owner == entry.owner)
        --owner->routineCount_;
    top.destroy();
    needsCompact_ = true;
    Compact();
}

void RoutineScheduler::Stop(RoutineHandle routine) {
    if (RoutineEntry* entry = Find(routine.Id()))
        Finish(*entry);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // Holds off Compact, so finishing an entry does not shift the ones this loop has still to
    // visit.
    ++passDepth_;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        if (entry.top && entry.owner == &owner)
            Finish(entry);
    }
    --passDepth_;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const {
    const RoutineEntry* entry = Find(routine.Id());
    // A routine that stopped itself counts as ended even while its frame is still on the stack.
    return entry && !entry->stopped;
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& e) { return e->top && !e->stopped; }));
}

RoutineEntry* RoutineScheduler::Find(std::uint64_t id) const {
    if (id == 0)
        return nullptr;
    // Entries stay in start order, so ids ascend.
    auto it = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const auto& entry, std::uint64_t wanted) { return entry->id < wanted; });
    return it != entries_.end() && (*it)->id == id && (*it)->top ? it->get() : nullptr;
}

void RoutineScheduler::ResumeFrameWaits() {
    ++passDepth_;
    const std::uint64_t frame = time_.FrameCount();
    // By index: a resumed routine may start others, which have run already and wait on.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        RoutineEntry& entry = *entries_[i];
        // A wait issued in frame 7 is first looked at in frame 8, so even a wait of 0 seconds
        // lasts until the next frame.
        if (!entry.top || entry.running || entry.stopped || entry.issuedFrame >= frame)
            continue;
        bool due = false;
        switch (entry.wait) {
        case Routine::Wait::NextFrame:
            due = true;
            break;
        case Routine::Wait::GameTime:
            due = time_.GameTime() >= entry.until;
            break;
        case Routine::Wait::RealTime:
            due = time_.RealTime() >= entry.until;
            break;
        case Routine::Wait::Condition: {
            try {
                // An empty condition counts as met.
                due = !entry.condition || entry.condition();
            } catch (const std::exception& error) {
                Log::Error(std::string("the wait condition of a routine failed: ") + error.what());
                entry.failed = true;
                Finish(entry);
                continue;
            }
            break;
        }
        case Routine::Wait::None:
        // Left to ResumeEndOfFrameWaits.
        case Routine::Wait::EndOfFrame:
            break;
        }
        if (due)
            Resume(entry);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrameWaits() {
    ++passDepth_;
    // Only those waiting when the pass began: a routine that waits again goes next frame.
    std::vector<std::uint64_t> due;
    // No frame number is compared here, so a wait issued earlier in this frame ends in the same
    // frame.
    for (const auto& entry : entries_)
        if (entry->top && !entry->running && !entry->stopped &&
            entry->wait == Routine::Wait::EndOfFrame)
            due.push_back(entry->id);
    // Looked up again by id, because a routine resumed earlier in the loop may have stopped this
    // one.
    for (std::uint64_t id : due)
        if (RoutineEntry* entry = Find(id); entry && entry->wait == Routine::Wait::EndOfFrame)
            Resume(*entry);
    --passDepth_;
    Compact();
}

void RoutineScheduler::Compact() {
    // Passes can nest, so the erasing waits for the outermost to end.
    if (!needsCompact_ || passDepth_ > 0)
        return;
    // Keeps the remaining entries in order, which the binary search in Find relies on.
    std::erase_if(entries_, [](const auto& entry) { return !entry->top; });
    needsCompact_ = false;
}

} // namespace engine
