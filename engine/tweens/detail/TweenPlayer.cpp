#include "engine/tweens/detail/TweenPlayer.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/detail/TweenLinks.h"
#include "engine/tweens/detail/TweenSlots.h"
#include "engine/tweens/detail/TweenTargets.h"
#include "engine/tweens/detail/TweenTimeline.h"
#include "engine/tweens/detail/TweenValueCodec.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace engine {

namespace {

using Codec = TweenValueCodec;

// How far a tween goes, for speed-based durations: units, or degrees for rotations.
float Distance(const TweenRecord& record) {
    switch (record.shape) {
    case TweenShape::Jump:
        return Vector3::Distance(Codec::Decode<Vector3>(record.others.from),
                                 Codec::Decode<Vector3>(record.others.to));
    case TweenShape::Punch:
        return Codec::Decode<Vector3>(record.others.to).Magnitude();
    case TweenShape::Lerp:
    case TweenShape::Slerp:
        break;
    }
    return TweenTargets::Distance(record.target, record.From(), record.To());
}

// A punch's offset as a fraction of the punch at eased progress s: `swings` half waves, the
// outward ones reaching 1, 1 - 1/swings, ... and the ones back past the start scaled by the
// elasticity, so that the value settles exactly on the start at s = 1.
float PunchSwing(float s, int swings, float elasticity) {
    if (!(s > 0.0f) || !(s < 1.0f))
        return 0.0f;
    const float x = s * static_cast<float>(swings);
    const int swing = std::min(static_cast<int>(x), swings - 1);
    const float amplitude = static_cast<float>(swings - swing) / static_cast<float>(swings);
    const float wave = std::sin(math::Pi * x);
    return amplitude * (wave < 0.0f ? wave * elasticity : wave);
}

// The eased progress of the loop the tween is in, `progress` of the way through it. Inline:
// every step of a running tween comes through here.
inline float Eased(const TweenRecord& record, float progress) {
    const bool backward = record.loopType == LoopType::Yoyo && record.completedLoops % 2 != 0;
    const float t = backward ? 1.0f - progress : progress;
    // The curves worked out inline need no overshoot, and reading it would touch the
    // record's second line.
    if (record.ease == Ease::OutQuad || record.ease == Ease::Linear)
        return Evaluate(record.ease, t);
    return EvaluateCurve(record.ease, t, record.overshoot, DefaultElasticPeriod);
}

// As TweenTargets::Lerp works out its first number.
float LerpFloat(float from, float to, float s) {
    return s == 1.0f ? to : (s == 0.0f ? from : from + (to - from) * s);
}

// One hop per equal part of the progress: 0 at each end of a part, 1 in its middle.
float Hop(float s, int hops) {
    if (!(s > 0.0f) || !(s < 1.0f))
        return 0.0f;
    const float x = s * static_cast<float>(hops);
    const float u = x - std::floor(x);
    return 4.0f * u * (1.0f - u);
}

} // namespace

TweenPlayer::TweenPlayer(TweenSlots& slots, TweenTimeline& timeline, TweenLinks& links)
    : slots_(slots), timeline_(timeline), links_(links) {}

// Inline into Step and Apply: a running tween comes through here on every update.
inline bool TweenPlayer::Write(TweenRecord& record, TweenTarget target, const TweenValue& value) {
    const TweenTargets::Kind& kind = TweenTargets::Of(target);
    Transform* transform = nullptr;
    if (kind.onTransform && !(transform = record.others.transform.Get())) {
        End(record); // its object is gone: end without touching anything
        return false;
    }
    try {
        // The Euler kinds write as their table entries do, with the turn worked out here.
        if (target == TweenTarget::LocalEulerAngles)
            transform->SetLocalRotation(euler_.Euler(Codec::Decode<Vector3>(value)));
        else if (target == TweenTarget::EulerAngles)
            transform->SetRotation(euler_.Euler(Codec::Decode<Vector3>(value)));
        else
            kind.write(record, transform, value);
        return true;
    } catch (const std::exception& error) {
        SetterFailed(record, error);
        return false;
    }
}

inline bool TweenPlayer::WriteFloat(TweenRecord& record, float value) {
    try {
        record.floats.set(value);
        return true;
    } catch (const std::exception& error) {
        SetterFailed(record, error);
        return false;
    }
}

inline bool TweenPlayer::WriteValue(TweenRecord& record, const TweenValue& value) {
    try {
        TweenTargets::WritePlain(record, value);
        return true;
    } catch (const std::exception& error) {
        SetterFailed(record, error);
        return false;
    }
}

void TweenPlayer::SetterFailed(TweenRecord& record, const std::exception& error) {
    Log::Error(std::string("a tween's setter failed: ") + error.what() + "; the tween ends");
    End(record);
}

void TweenPlayer::Advance(TweenUpdate update, float delta) {
    if (advancing_) {
        Log::Error("tweens cannot be advanced from inside a tween's callback or setter");
        return;
    }
    if (!(delta > 0.0f) || !std::isfinite(delta))
        delta = 0.0f;
    TweenSlots::Busy busy(slots_);
    advancing_ = true;
    const auto kind = static_cast<std::uint8_t>(update);
    TweenSlots::Lane& lane = slots_.LaneOf(kind);
    // Tweens made by callbacks are appended past `count` and wait for the next update.
    const std::uint32_t count = lane.Size();
    constexpr std::uint32_t ChunkSize = TweenSlots::Lane::ChunkSize;
    const bool moving = delta > 0.0f;
    for (std::uint32_t base = 0; base < count; base += ChunkSize) {
        // Records stay put while the walk runs; only the list of chunks may grow.
        TweenRecord* const chunk = lane.Chunk(base / ChunkSize);
        const std::uint32_t size = std::min(ChunkSize, count - base);
        for (std::uint32_t i = 0; i < size; ++i) {
            // A step does little work per line, so the next records are asked for early:
            // their first lines, all that most steps read.
            constexpr std::uint32_t Ahead = 4;
            if (i + Ahead < size)
                __builtin_prefetch(&chunk[i + Ahead]);
            TweenRecord& record = chunk[i];
            if (record.lane != kind || record.paused)
                continue; // ended, inside a sequence, moving to another lane, or paused
            // Most tweens on most frames: a started plain value inside its loop. This is
            // Step with the cases that cannot happen here left out.
            if (moving && record.plain && !record.checkLink) {
                const float position = record.position + delta;
                if (position < record.duration) {
                    record.position = position;
                    const float eased = Eased(record, position / record.duration);
                    if (record.HoldsVariable()) {
                        TweenVariableValues& values = record.variable;
                        *values.value = LerpFloat(values.from, values.to, eased);
                        Stepped(record);
                        continue;
                    }
                    if (record.HoldsFloat()) {
                        const TweenFloatValues& values = record.floats;
                        if (WriteFloat(record, LerpFloat(values.from, values.to, eased)))
                            Stepped(record);
                        continue;
                    }
                    // A vector or colour.
                    if (WriteValue(record,
                                   TweenTargets::Lerp(record.others.from, record.others.to, eased)))
                        Stepped(record);
                    continue;
                }
            }
            Step(record, delta);
        }
    }
    advancing_ = false;
}

void TweenPlayer::Step(TweenRecord& record, float delta) {
    // A started tween tied to its own transform's object needs no look at the tie: the
    // write below finds the transform gone exactly when the object is.
    if (record.linked && (record.checkLink || !record.started || !(delta > 0.0f)) &&
        TweenLinks::Broken(record)) {
        End(record);
        return;
    }
    // Most transform tweens on most frames: started, and still inside the loop they are in.
    // This is the general path below with the cases that cannot happen here left out.
    if (record.started && delta > 0.0f && record.target != TweenTarget::Sequence) {
        const float position = record.position + delta;
        if (position < record.duration) {
            record.position = position;
            if (Apply(record, Eased(record, position / record.duration)))
                Stepped(record);
            return;
        }
    }
    if (delta <= 0.0f)
        return;
    if (!record.started) {
        record.extras->advanced = true;
        record.extras->delayElapsed += delta;
        if (record.extras->delayElapsed < record.extras->delay)
            return;
        delta = record.extras->delayElapsed - record.extras->delay;
        record.extras->delayElapsed = record.extras->delay;
        if (!Start(record))
            return;
    }
    if (record.duration <= 0.0f) {
        CompleteNow(record);
        return;
    }
    int loop = record.completedLoops;
    float position = record.position + delta;
    if (position >= record.duration) {
        const float wraps = std::floor(position / record.duration);
        if (record.extras->loops >= 0 && wraps >= static_cast<float>(record.extras->loops - loop)) {
            CompleteNow(record);
            return;
        }
        // A huge step through a tiny endless loop must not overflow the count; past that
        // only whether it is going forward or back still matters.
        const int whole = static_cast<int>(std::min(wraps, 1e9f));
        if (loop > std::numeric_limits<int>::max() - whole)
            loop %= 2;
        loop += whole;
        position = std::max(0.0f, position - wraps * record.duration);
        if (position >= record.duration)
            position = 0.0f;
    }
    if (!PlayTo(record, loop, position))
        return;
    Stepped(record);
}

bool TweenPlayer::Start(TweenRecord& record) {
    record.started = true;
    record.plain = record.target <= TweenTarget::FloatVariable && record.shape == TweenShape::Lerp;
    if (record.target == TweenTarget::Sequence) {
        TweenTimeline::Begin(record);
    } else {
        const TweenTargets::Kind& kind = TweenTargets::Of(record.target);
        const Transform* transform = kind.onTransform ? record.others.transform.Get() : nullptr;
        if (kind.onTransform && !transform) {
            End(record); // its object is gone
            return false;
        }
        try {
            kind.read(record, transform);
        } catch (const std::exception& error) {
            Log::Error(std::string("a tween's getter failed: ") + error.what() +
                       "; the tween ends");
            End(record);
            return false;
        }
    }
    if (record.extras->speedBased) {
        const float speed = record.duration;
        if (!(speed > 0.0f))
            Log::Error(
                "a speed-based tween needs a speed above 0 units per second; it ends at once");
        record.duration = speed > 0.0f ? Distance(record) / speed : 0.0f;
        if (!std::isfinite(record.duration))
            record.duration = 0.0f;
    }
    return true;
}

bool TweenPlayer::PlayTo(TweenRecord& record, int loop, float position) {
    if (record.target == TweenTarget::Sequence && loop > record.completedLoops) {
        // Close the loop being left, so that its callbacks and its children's ends happen.
        if (!Render(record, record.completedLoops, record.duration))
            return false;
        if (record.loopType == LoopType::Restart)
            timeline_.Rewind(record);
        if (!IsActive(record))
            return false;
    }
    record.completedLoops = loop;
    record.position = position;
    return Render(record, loop, position);
}

bool TweenPlayer::Render(TweenRecord& record, int loop, float position) {
    const float progress =
        record.duration > 0.0f ? std::min(position / record.duration, 1.0f) : 1.0f;
    const bool backward = record.loopType == LoopType::Yoyo && loop % 2 != 0;
    const float eased =
        Evaluate(record.ease, backward ? 1.0f - progress : progress, record.overshoot);
    if (record.target == TweenTarget::Sequence) {
        const float at = eased >= 1.0f ? record.duration
                                       : std::clamp(record.duration * eased, 0.0f, record.duration);
        return timeline_.Drive(record, at);
    }
    return Apply(record, eased);
}

bool TweenPlayer::Apply(TweenRecord& record, float s) {
    // Lerp and Slerp both follow the target's own interpolation.
    if (record.shape > TweenShape::Slerp)
        return ApplyShape(record, s);
    if (record.HoldsFloat() || record.HoldsVariable())
        return Write(record, record.target, TweenTargets::Lerp(record.From(), record.To(), s));
    return Write(record, record.target,
                 TweenTargets::Interpolate(record.target, record.others.from, record.others.to, s));
}

bool TweenPlayer::ApplyShape(TweenRecord& record, float s) {
    // Jumps and punches are on transforms, never plain floats.
    const TweenValue& from = record.others.from;
    const TweenValue& to = record.others.to;
    TweenValue value;
    if (record.shape == TweenShape::Jump) {
        if (s == 1.0f)
            return Write(record, record.target, to);
        const float rise = 1.0f - (1.0f - s) * (1.0f - s);
        value[0] = from[0] + (to[0] - from[0]) * s;
        value[1] = from[1] + record.power * Hop(s, record.count) + (to[1] - from[1]) * rise;
        value[2] = from[2] + (to[2] - from[2]) * s;
        value[3] = 0.0f;
        return Write(record, record.target, value);
    }
    // A punch.
    const int swings = std::max(
        1, static_cast<int>(std::lround(static_cast<float>(record.count) * record.duration)));
    const float swing = PunchSwing(s, swings, record.power);
    // At rest the stored start rotation goes back as it was, not through Euler angles.
    if (swing == 0.0f && record.target == TweenTarget::LocalEulerAngles)
        return Write(record, TweenTarget::LocalRotation,
                     Codec::Encode(record.extras->startRotation));
    for (std::size_t i = 0; i < 4; ++i)
        value[i] = from[i] + to[i] * swing;
    return Write(record, record.target, value);
}

void TweenPlayer::CompleteNow(TweenRecord& record) {
    if (!record.started && !Start(record))
        return;
    if (!PlayTo(record, FinalLoop(record), record.duration))
        return;
    Stepped(record);
    if (IsActive(record))
        Finish(record);
}

void TweenPlayer::Finish(TweenRecord& record) {
    slots_.MarkEnding(record);
    Invoke(record, &TweenExtras::onComplete, TweenRecord::CompleteCallback, "OnComplete");
    End(record);
}

void TweenPlayer::End(TweenRecord& record) {
    if (!slots_.MarkEnded(record))
        return;
    links_.Unlink(record);
    if (record.target == TweenTarget::Sequence)
        timeline_.EndChildren(record);
    Invoke(record, &TweenExtras::onKill, TweenRecord::KillCallback, "OnKill");
    slots_.Release(record);
}

void TweenPlayer::Invoke(TweenRecord& record, std::function<void()> TweenExtras::*callback,
                         std::uint8_t bit, const char* what) {
    std::function<void()>& stored = record.extras->*callback;
    if (!stored)
        return;
    // Moved out while it runs: the callback may replace itself, and must not run again
    // from inside itself (completing its own tween from OnStep, say).
    std::function<void()> action = std::move(stored);
    stored = nullptr;
    record.extras->replacedCallbacks =
        static_cast<std::uint8_t>(record.extras->replacedCallbacks & ~bit);
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(std::string("a tween's ") + what + " failed: " + error.what());
    }
    if (!(record.extras->replacedCallbacks & bit))
        stored = std::move(action);
    record.extras->replacedCallbacks =
        static_cast<std::uint8_t>(record.extras->replacedCallbacks & ~bit);
}

int TweenPlayer::FinalLoop(const TweenRecord& record) {
    // An endless tween completes at the end of the loop it is in.
    return record.extras->loops < 0 ? record.completedLoops : std::max(record.extras->loops, 1) - 1;
}

} // namespace engine
