/*
 * Builds a sequence's timeline by editing its record in the current TweenManager. Each call first
 * asks the manager for an editable record and changes nothing without one. The record's duration
 * marks where appended items go, while lastAddedAt remembers the start of the last tween appended
 * or inserted, for Join to reuse. Calls return the sequence itself even when refused, so a chain
 * carries on.
 */
#include "engine/tweens/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tweens/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

bool ValidSeconds(float seconds, const char* what) {
    // NaN fails the comparison, and infinity passes it but fails isfinite. Zero is accepted.
    if (seconds >= 0.0f && std::isfinite(seconds))
        return true;
    Log::Error(std::string("a sequence's ") + what + " must be 0 seconds or more; got " +
               std::to_string(seconds));
    return false;
}

} // namespace

Sequence& Sequence::Append(Tween tween) {
    TweenManager* manager = TweenManager::Current();
    TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr;
    if (record) {
        const float at = record->duration;
        // A refused tween leaves lastAddedAt alone, so a later Join still lines up with the last
        // tween that got in.
        if (manager->Nest(*this, tween, at))
            record->extras->lastAddedAt = at;
    }
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenManager* manager = TweenManager::Current();
    if (TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr)
        manager->Nest(*this, tween, record->extras->lastAddedAt);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween tween) {
    TweenManager* manager = TweenManager::Current();
    TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr;
    // Order matters: the place is checked before nesting, so a bad value is logged and the tween
    // is left untouched.
    if (record && ValidSeconds(at, "insert place") && manager->Nest(*this, tween, at))
        record->extras->lastAddedAt = at;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenManager* manager = TweenManager::Current();
    TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr;
    if (record && ValidSeconds(seconds, "interval"))
        record->duration += seconds;
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenManager* manager = TweenManager::Current();
    TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr;
    if (!record || !ValidSeconds(seconds, "interval"))
        return *this;
    record->duration += seconds;
    // Shifted along with the entries so Join keeps its partner: with an interval of 0.5, a last
    // tween at 1 moves to 1.5 and so does this.
    record->extras->lastAddedAt += seconds;
    for (TweenSequenceEntry& entry : record->extras->entries) {
        entry.at += seconds;
        // Rounding must never leave the end of a tween past the end of the sequence.
        if (const TweenRecord* child = manager->Find(entry.tween))
            record->duration = std::max(record->duration, entry.at + TweenManager::Span(*child));
        else
            record->duration = std::max(record->duration, entry.at);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> action) {
    TweenManager* manager = TweenManager::Current();
    // The callback sits at the current end as an entry with an empty tween. Neither duration nor
    // lastAddedAt changes, so a following Append starts at the same place.
    if (TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr)
        record->extras->entries.push_back({record->duration, Tween{}, std::move(action)});
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> action) {
    TweenManager* manager = TweenManager::Current();
    TweenRecord* record = manager ? manager->EditableSequence(*this) : nullptr;
    if (record && ValidSeconds(at, "callback place")) {
        record->extras->entries.push_back({at, Tween{}, std::move(action)});
        // A callback past the end stretches the sequence to reach it: at 3 in a duration of 2
        // gives 3, while at 1 leaves 2.
        record->duration = std::max(record->duration, at);
    }
    return *this;
}

} // namespace engine
