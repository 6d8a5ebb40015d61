/*
 * Plays a sequence by moving a cursor along its timeline and bringing each child and callback to
 * the matching moment. Entries are added while the sequence is editable and sorted by Begin; Drive
 * then goes from event to event, DriveEntries gives each child its local time, and DriveChild
 * turns that into a loop and a position for the player. Progress between calls lives in the
 * sequence's timelinePosition and each child's lastTime and done, where a negative time means not
 * reached yet. Callbacks may end tweens in mid-step, so activity is checked again after them and
 * false is passed up.
 */
#include "engine/tweens/detail/TweenTimeline.h"

#include "engine/core/Log.h"
#include "engine/tweens/detail/TweenLinks.h"
#include "engine/tweens/detail/TweenPlayer.h"
#include "engine/tweens/detail/TweenSlots.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

TweenTimeline::TweenTimeline(TweenSlots& slots, TweenPlayer& player)
    : slots_(slots), player_(player) {}

float TweenTimeline::Span(const TweenRecord& record) {
    // A delay of 0.5, a duration of 2 and 3 loops give 6.5 seconds. A loop count below 1 counts as
    // one.
    return record.extras->delay +
           record.duration * static_cast<float>(std::max(record.extras->loops, 1));
}

TweenRecord* TweenTimeline::EditableSequence(Tween sequence) {
    TweenRecord* record = slots_.Find(sequence);
    ENGINE_REQUIRE_OR(record, "cannot add to a sequence that has ended", nullptr);
    ENGINE_REQUIRE_OR(record->target == TweenTarget::Sequence, "only a sequence takes tweens",
                      nullptr);
    ENGINE_REQUIRE_OR(!record->extras->advanced,
                      "a sequence cannot change once it has started playing; build it in the "
                      "frame it is made",
                      nullptr);
    ENGINE_REQUIRE_OR(!record->extras->nested,
                      "a sequence inside another cannot change; fill it before nesting it",
                      nullptr);
    return record;
}

bool TweenTimeline::Nest(Tween sequence, Tween child, float at) {
    TweenRecord* parent = EditableSequence(sequence);
    if (!parent)
        return false;
    TweenRecord* record = slots_.Find(child);
    ENGINE_REQUIRE_OR(record, "cannot put a tween that has ended in a sequence", false);
    ENGINE_REQUIRE_OR(record != parent, "a sequence cannot contain itself", false);
    ENGINE_REQUIRE_OR(!record->extras->nested, "the tween is already in a sequence", false);
    ENGINE_REQUIRE_OR(!record->extras->advanced,
                      "the tween has already started playing on its own; put it in the "
                      "sequence in the frame it is made",
                      false);
    // A negative loop count means endless, which has no finite span to place on the timeline.
    ENGINE_REQUIRE_OR(record->extras->loops >= 0,
                      "a tween that loops forever cannot go in a sequence", false);
    ENGINE_REQUIRE_OR(!record->extras->speedBased,
                      "a speed-based tween cannot go in a sequence: its length is not known "
                      "until it starts",
                      false);
    // Written as a negated comparison so that NaN is caught too; infinity passes it and needs the
    // second test.
    if (!(at >= 0.0f) || !std::isfinite(at)) {
        Log::Error("a sequence place must be 0 seconds or more; using 0");
        at = 0.0f;
    }
    record->extras->nested = true;
    record->extras->parent = sequence;
    // Without a lane the updates pass the child over, so only its sequence advances it.
    record->lane = TweenRecord::NoLane;
    record->paused = false;
    parent->extras->entries.push_back({at, child, {}});
    // The sequence only ever grows: 2 seconds long, given a child of span 1 at 1.5, it becomes
    // 2.5.
    parent->duration = std::max(parent->duration, at + Span(*record));
    return true;
}

void TweenTimeline::Begin(TweenRecord& sequence) {
    // Time order, so that a long step runs callbacks and starts children in order.
    std::stable_sort(
        sequence.extras->entries.begin(), sequence.extras->entries.end(),
        [](const TweenSequenceEntry& a, const TweenSequenceEntry& b) { return a.at < b.at; });
    // Before 0, so that a callback placed at 0 still lies ahead of the cursor and runs on the
    // first step.
    sequence.extras->timelinePosition = -1.0f;
}

bool TweenTimeline::Drive(TweenRecord& sequence, float position) {
    float cursor = sequence.extras->timelinePosition;
    const bool forward = position > cursor;
    // In steps from one event (a callback, a child's end) to the next, so that a long frame
    // runs them in time order rather than in the order they were added.
    while (cursor != position) {
        // With a callback at 1 and a child ending at 2, going from 0 to 3 stops at 1, 2 and 3.
        const float next = NextEvent(sequence, cursor, position, forward);
        // Noted first: a callback that completes the sequence continues from here, not
        // again from `cursor`, so nothing runs twice.
        sequence.extras->timelinePosition = next;
        if (!DriveEntries(sequence, cursor, next, forward))
            return false;
        cursor = next;
    }
    return true;
}

float TweenTimeline::NextEvent(const TweenRecord& sequence, float from, float to,
                               bool forward) const {
    float next = to;
    for (const TweenSequenceEntry& entry : sequence.extras->entries) {
        float at = entry.at;
        if (entry.tween != Tween{}) {
            const TweenRecord* child = slots_.Find(entry.tween);
            if (!child || !forward)
                continue; // going backward only callbacks need an order
            at += Span(*child);
        }
        // Strict on both sides: an event at `from` was handled by the step before, and one at `to`
        // is reached anyway. Each stop therefore moves the cursor on, and the loop in Drive ends.
        if (forward ? from < at && at < next : next < at && at < from)
            next = at;
    }
    return next;
}

bool TweenTimeline::DriveEntries(TweenRecord& sequence, float from, float to, bool forward) {
    const std::size_t count = sequence.extras->entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        TweenSequenceEntry& entry = sequence.extras->entries[forward ? k : count - 1 - k];
        if (entry.tween == Tween{}) {
            // The starting point is left out and the end included, so adjoining steps never run a
            // callback twice. From 1 to 2 runs the one at 2, not the one at 1; back from 2 to 1
            // runs only the one at 1.
            const bool passed =
                forward ? from < entry.at && entry.at <= to : to <= entry.at && entry.at < from;
            if (passed && entry.callback) {
                try {
                    entry.callback();
                } catch (const std::exception& error) {
                    Log::Error(std::string("a sequence's callback failed: ") + error.what());
                }
                if (!TweenPlayer::IsActive(sequence))
                    return false;
            }
            continue;
        }
        TweenRecord* child = slots_.Find(entry.tween);
        if (!child || (to < entry.at && child->extras->lastTime < 0.0f))
            continue; // ended on its own, or not reached yet
        const float span = Span(*child);
        // Compared against the same sum NextEvent stops at. The child then gets its exact span,
        // not `to - entry.at`, which rounding could leave just short of the end.
        const bool atEnd = to >= entry.at + span;
        DriveChild(*child, atEnd ? span : std::clamp(to - entry.at, 0.0f, span), atEnd);
        if (!TweenPlayer::IsActive(sequence))
            return false;
    }
    return true;
}

bool TweenTimeline::DriveChild(TweenRecord& child, float localTime, bool atEnd) {
    if (child.linked && TweenLinks::Broken(child)) {
        player_.End(child);
        return false;
    }
    // A child past its end is given its full span on every later step, and stops here.
    if (localTime == child.extras->lastTime)
        return true;
    child.extras->lastTime = localTime;
    if (localTime < child.extras->delay && !atEnd) {
        // Back inside its own delay (a yoyo sequence playing backward): show the start.
        child.extras->done = false;
        // A child still waiting in its delay has shown nothing yet, so there is no start to
        // restore.
        if (!child.started)
            return true;
        if (!player_.PlayTo(child, 0, 0.0f))
            return false;
        player_.Stepped(child);
        return TweenPlayer::IsActive(child);
    }
    if (!child.started && !player_.Start(child))
        return false;
    const float play = localTime - child.extras->delay;
    const float total = child.duration * static_cast<float>(std::max(child.extras->loops, 1));
    // A zero duration counts as finished at once, which also keeps it out of the division below.
    if (atEnd || play >= total || child.duration <= 0.0f) {
        // Keeps OnComplete to one run per pass; moving back before the end clears the flag, so
        // reaching the end again runs it again.
        if (child.extras->done)
            return true;
        if (!player_.PlayTo(child, TweenPlayer::FinalLoop(child), child.duration))
            return false;
        child.extras->done = true;
        player_.Stepped(child);
        if (!TweenPlayer::IsActive(child))
            return false;
        // It stays alive: a looping sequence plays it again, and ends it when it ends.
        player_.Invoke(child, &TweenExtras::onComplete, TweenRecord::CompleteCallback,
                       "OnComplete");
        return TweenPlayer::IsActive(child);
    }
    child.extras->done = false;
    // With a duration of 2 and 3 loops, 5 seconds of play give loop 2 (counted from 0) at position
    // 1. The cap keeps rounding from yielding a loop past the last.
    const int loop =
        std::min(static_cast<int>(play / child.duration), std::max(child.extras->loops, 1) - 1);
    const float position =
        std::clamp(play - static_cast<float>(loop) * child.duration, 0.0f, child.duration);
    if (!player_.PlayTo(child, loop, position))
        return false;
    player_.Stepped(child);
    return TweenPlayer::IsActive(child);
}

void TweenTimeline::Rewind(TweenRecord& sequence) {
    // Last to first, so where several children write the same value, the start of the earliest is
    // the one left showing.
    for (std::size_t k = sequence.extras->entries.size(); k-- > 0;) {
        TweenRecord* child = slots_.Find(sequence.extras->entries[k].tween);
        if (!child)
            continue;
        if (child->target == TweenTarget::Sequence) {
            Rewind(*child);
        } else if (child->started) {
            if (!player_.Render(*child, 0, 0.0f))
                continue;
            player_.Stepped(*child);
            if (!TweenPlayer::IsActive(*child))
                continue;
        }
        child->completedLoops = 0;
        child->position = 0.0f;
        child->extras->done = false;
        // Marks the child as not reached, so DriveEntries leaves it alone until the cursor comes
        // to its place again.
        child->extras->lastTime = -1.0f;
        if (!TweenPlayer::IsActive(sequence))
            return;
    }
    sequence.extras->timelinePosition = -1.0f;
}

void TweenTimeline::EndChildren(TweenRecord& sequence) {
    // Each child is looked up just before it is ended, so one that has already ended is skipped.
    for (const TweenSequenceEntry& entry : sequence.extras->entries)
        if (TweenRecord* child = slots_.Find(entry.tween))
            player_.End(*child);
}

} // namespace engine
