/*
 * Turns calls on a tween handle into reads and writes of the record behind it. The handle carries
 * only a slot and a serial, so each call looks the tween up again through the current runtime's
 * manager; with no runtime, or once the tween has ended, setters change nothing and readers give
 * false or 0. Ease, timing and callbacks are written straight into the record, while pausing,
 * ending, linking and the update kind go through TweenManager.
 */
#include "engine/tweens/Tween.h"

#include "engine/core/Log.h"
#include "engine/tweens/TweenManager.h"

#include <cmath>
#include <string>
#include <utility>

namespace engine {

namespace {

TweenRecord* Record(Tween tween) {
    TweenManager* manager = TweenManager::Current();
    return manager ? manager->Find(tween) : nullptr;
}

// The sequence owns the timing of the tweens inside it.
bool TimingFixed(const TweenRecord& record, const char* setting) {
    if (!record.extras->nested)
        return false;
    Log::Error(std::string("cannot change the ") + setting +
               " of a tween inside a sequence: the sequence's timeline is already laid out");
    return true;
}

} // namespace

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (TweenRecord* record = Record(*this)) {
        record->ease = ease;
        record->overshoot = overshoot;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    TweenRecord* record = Record(*this);
    if (!record || TimingFixed(*record, "delay"))
        return *this;
    // Written as a negated test so that NaN, which fails the comparison, is caught too; isfinite
    // catches infinity, a wait that would never run out.
    if (!(seconds >= 0.0f) || !std::isfinite(seconds)) {
        Log::Error("a tween's delay must be 0 seconds or more; got " + std::to_string(seconds) +
                   ", using 0");
        seconds = 0.0f;
    }
    record->extras->delay = seconds;
    return *this;
}

Tween& Tween::SetUpdate(TweenUpdate update) {
    if (TweenManager* manager = TweenManager::Current())
        manager->SetUpdate(*this, update);
    return *this;
}

Tween& Tween::SetSpeedBased(bool speedBased) {
    TweenRecord* record = Record(*this);
    if (!record || TimingFixed(*record, "speed basis"))
        return *this;
    if (record->target == TweenTarget::Sequence) {
        Log::Error("a sequence cannot be speed-based: its length is the sum of its parts");
        return *this;
    }
    // Start reads the flag when it turns the speed into a length, so a change after that would
    // come too late.
    if (record->started) {
        Log::Error("a tween can become speed-based only before it starts");
        return *this;
    }
    record->extras->speedBased = speedBased;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    TweenRecord* record = Record(*this);
    if (!record || TimingFixed(*record, "loops"))
        return *this;
    // The player takes a negative count as endless, and a tween plays at least once: -5 is stored
    // as -1, 0 as 1, and 3 stays 3.
    record->extras->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    record->loopType = type;
    return *this;
}

Tween& Tween::SetLink(SceneObject& object, TweenLink link) {
    if (TweenManager* manager = TweenManager::Current())
        manager->SetLink(*this, object, link);
    return *this;
}

Tween& Tween::OnStep(std::function<void()> action) {
    if (TweenRecord* record = Record(*this)) {
        record->extras->onStep = std::move(action);
        // Asked of the stored function, since the argument has been moved from; passing an empty
        // function turns the flag off along with the callback.
        record->hasStep = static_cast<bool>(record->extras->onStep);
        record->extras->replacedCallbacks |= TweenRecord::StepCallback;
    }
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    if (TweenRecord* record = Record(*this)) {
        record->extras->onComplete = std::move(action);
        // Tells Invoke that the callback was replaced while it ran; without this bit it would put
        // the old one back over the new.
        record->extras->replacedCallbacks |= TweenRecord::CompleteCallback;
    }
    return *this;
}

Tween& Tween::OnKill(std::function<void()> action) {
    if (TweenRecord* record = Record(*this)) {
        record->extras->onKill = std::move(action);
        record->extras->replacedCallbacks |= TweenRecord::KillCallback;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenManager* manager = TweenManager::Current())
        manager->Kill(*this, complete);
}

void Tween::Pause() {
    if (TweenManager* manager = TweenManager::Current())
        manager->SetPaused(*this, true);
}

void Tween::Play() {
    if (TweenManager* manager = TweenManager::Current())
        manager->SetPaused(*this, false);
}

bool Tween::IsActive() const {
    const TweenManager* manager = TweenManager::Current();
    return manager && manager->IsActive(*this);
}

bool Tween::IsPlaying() const {
    const TweenManager* manager = TweenManager::Current();
    return manager && manager->IsPlaying(*this);
}

float Tween::Elapsed() const {
    const TweenManager* manager = TweenManager::Current();
    const TweenRecord* record = manager ? manager->FindLive(*this) : nullptr;
    if (!record || !record->started)
        return 0.0f;
    // Loops already behind plus the place in the current one: with loops of 2 seconds, 3 completed
    // and 0.5 seconds into the next, this gives 6.5.
    return static_cast<float>(record->completedLoops) * record->duration + record->position;
}

float Tween::Duration() const {
    const TweenManager* manager = TweenManager::Current();
    const TweenRecord* record = manager ? manager->FindLive(*this) : nullptr;
    // Until the start, a speed-based record keeps its speed in duration. Start replaces it by
    // distance over speed, so 10 units at 4 per second read 0 before and 2.5 after.
    if (!record || (record->extras->speedBased && !record->started))
        return 0.0f;
    return record->duration;
}

} // namespace engine
