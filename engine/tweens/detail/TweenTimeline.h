#pragma once

#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenRecord.h"

namespace engine {

class TweenPlayer;
class TweenSlots;

/// The timelines of sequences: what goes in them, and driving the tweens and callbacks on
/// them to a point in the sequence's time, in time order, forward or back.
class TweenTimeline {
public:
    TweenTimeline(TweenSlots& slots, TweenPlayer& player);
    TweenTimeline(const TweenTimeline&) = delete;
    TweenTimeline& operator=(const TweenTimeline&) = delete;

    /// Puts `child` on the timeline of `sequence` at `at` seconds. Returns false (and logs
    /// why) when it cannot go there.
    bool Nest(Tween sequence, Tween child, float at);
    /// The record of a sequence that can still take tweens and callbacks (it has not
    /// advanced and is not inside another); logs why and gives nullptr otherwise.
    TweenRecord* EditableSequence(Tween sequence);
    /// Seconds a tween takes on a sequence's timeline: its delay and all its loops.
    static float Span(const TweenRecord& record);

    /// Readies a sequence's timeline as it starts.
    static void Begin(TweenRecord& sequence);
    /// Drives the sequence's children and callbacks to `position`; false when the sequence
    /// ended meanwhile.
    bool Drive(TweenRecord& sequence, float position);
    /// Shows every child at its start again, for the next loop of a restarting sequence.
    void Rewind(TweenRecord& sequence);
    /// Ends the tweens inside an ending sequence.
    void EndChildren(TweenRecord& sequence);

private:
    float NextEvent(const TweenRecord& sequence, float from, float to, bool forward) const;
    bool DriveEntries(TweenRecord& sequence, float from, float to, bool forward);
    bool DriveChild(TweenRecord& child, float localTime, bool atEnd);

    TweenSlots& slots_;
    TweenPlayer& player_;
};

} // namespace engine
