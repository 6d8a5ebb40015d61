#pragma once

#include "engine/math/EulerCache.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenRecord.h"

#include <cstdint>
#include <exception>
#include <functional>

namespace engine {

class TweenLinks;
class TweenSlots;
class TweenTimeline;

/// Plays tweens: advances them, reads their starting values, writes their values through
/// the target table, runs their callbacks, completes and ends them. A sequence's own time
/// goes through here too; its timeline drives the tweens inside it.
class TweenPlayer {
public:
    TweenPlayer(TweenSlots& slots, TweenTimeline& timeline, TweenLinks& links);
    TweenPlayer(const TweenPlayer&) = delete;
    TweenPlayer& operator=(const TweenPlayer&) = delete;

    /// Advances the tweens of one update kind by `delta` seconds. Tweens made during the
    /// update first advance in the next one.
    void Advance(TweenUpdate update, float delta);

    /// Reads the starting values; false (and the tween has ended) when it cannot start.
    bool Start(TweenRecord& record);
    /// Shows loop `loop` at `position` seconds into it; false when the tween ended meanwhile.
    bool PlayTo(TweenRecord& record, int loop, float position);
    bool Render(TweenRecord& record, int loop, float position);
    /// Jumps to the end, runs OnComplete and ends the tween.
    void CompleteNow(TweenRecord& record);
    /// Ends the tween (and those inside it) without completing it, running OnKill.
    void End(TweenRecord& record);
    void Stepped(TweenRecord& record) {
        if (record.hasStep)
            Invoke(record, &TweenExtras::onStep, TweenRecord::StepCallback, "OnStep");
    }
    void Invoke(TweenRecord& record, std::function<void()> TweenExtras::*callback, std::uint8_t bit,
                const char* what);
    /// The loop a tween ends in.
    static int FinalLoop(const TweenRecord& record);
    static bool IsActive(const TweenRecord& record) {
        return record.extras->state == TweenState::Active;
    }

private:
    void Step(TweenRecord& record, float delta);
    bool Apply(TweenRecord& record, float eased);
    bool ApplyShape(TweenRecord& record, float eased);
    bool Write(TweenRecord& record, TweenTarget target, const TweenValue& value);
    // Write for a custom float.
    bool WriteFloat(TweenRecord& record, float value);
    // Write for the kinds up to FloatVariable, which have no transform.
    bool WriteValue(TweenRecord& record, const TweenValue& value);
    void SetterFailed(TweenRecord& record, const std::exception& error);
    void Finish(TweenRecord& record);

    TweenSlots& slots_;
    TweenTimeline& timeline_;
    TweenLinks& links_;
    // Euler-angle tweens mostly turn about one axis (arrows tilt their roll alone), so the
    // turn of the other two is kept from one write to the next.
    EulerCache euler_;
    bool advancing_ = false;
};

} // namespace engine
