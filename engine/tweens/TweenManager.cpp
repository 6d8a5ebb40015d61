#include "engine/tweens/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>
#include <utility>

namespace engine {

namespace {

// Shared by every manager, so that a handle kept from an earlier runtime never names a
// tween of a later one.
std::uint32_t NextSerial() {
    static std::uint32_t serial = 0;
    if (++serial == 0)
        serial = 1;
    return serial;
}

Vector3 AsVector3(const TweenValue& value) {
    return {value[0], value[1], value[2]};
}
Quaternion AsQuaternion(const TweenValue& value) {
    return {value[0], value[1], value[2], value[3]};
}
TweenValue FromVector3(Vector3 v) {
    return {v.x, v.y, v.z, 0.0f};
}
TweenValue FromQuaternion(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

int Components(TweenTarget target) {
    switch (target) {
    case TweenTarget::Float:
    case TweenTarget::PositionX:
    case TweenTarget::PositionY:
    case TweenTarget::PositionZ:
        return 1;
    case TweenTarget::Vector2:
        return 2;
    case TweenTarget::Color:
    case TweenTarget::Rotation:
    case TweenTarget::LocalRotation:
        return 4;
    case TweenTarget::Sequence:
        return 0;
    default:
        return 3;
    }
}

// How far a tween goes, for speed-based durations: units, or degrees for rotations.
float Distance(const TweenRecord& record) {
    switch (record.shape) {
    case TweenShape::Slerp:
        return Quaternion::Angle(AsQuaternion(record.from), AsQuaternion(record.to));
    case TweenShape::Jump:
        return Vector3::Distance(AsVector3(record.from), AsVector3(record.to));
    case TweenShape::Punch:
        return AsVector3(record.to).Magnitude();
    case TweenShape::Lerp:
        break;
    }
    float sum = 0.0f;
    for (int i = 0; i < Components(record.target); ++i) {
        const float d =
            record.to[static_cast<std::size_t>(i)] - record.from[static_cast<std::size_t>(i)];
        sum += d * d;
    }
    return std::sqrt(sum);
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

// One hop per equal part of the progress: 0 at each end of a part, 1 in its middle.
float Hop(float s, int hops) {
    if (!(s > 0.0f) || !(s < 1.0f))
        return 0.0f;
    const float x = s * static_cast<float>(hops);
    const float u = x - std::floor(x);
    return 4.0f * u * (1.0f - u);
}

std::string Describe(const std::exception& error) {
    return error.what();
}

} // namespace

TweenManager::Busy::~Busy() {
    if (--manager_.busy_ == 0)
        manager_.Sweep();
}

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() = default;

std::uint32_t TweenManager::AllocateSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (slotCount_ == chunks_.size() * ChunkSize)
        chunks_.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    return slotCount_++;
}

void TweenManager::PutInList(TweenRecord& record, std::uint32_t slot, TweenUpdate update) {
    auto& list = running_[static_cast<std::size_t>(update)];
    record.listKind = static_cast<std::uint8_t>(update);
    record.listPosition = static_cast<std::uint32_t>(list.size());
    list.push_back(slot);
}

Tween TweenManager::Add(TweenRecord record) {
    const std::uint32_t slot = AllocateSlot();
    TweenRecord& stored = At(slot);
    stored = std::move(record);
    stored.serial = NextSerial();
    stored.slot = slot;
    stored.state = TweenState::Active;
    stored.paused = stored.started = stored.linked = stored.nested = false;
    stored.advanced = stored.done = false;
    stored.replacedCallbacks = 0;
    stored.hasStep = static_cast<bool>(stored.onStep);
    stored.completedLoops = 0;
    stored.position = stored.delayElapsed = 0.0f;
    stored.linkedTo = {};
    stored.linkPosition = TweenRecord::NoList;
    stored.parent = {};
    stored.lastTime = stored.timelinePosition = -1.0f;
    ++activeCount_;
    PutInList(stored, slot, stored.update);
    return Tween(slot, stored.serial);
}

Sequence TweenManager::AddSequence() {
    TweenRecord record;
    record.target = TweenTarget::Sequence;
    record.ease = Ease::Linear;
    return Sequence(Add(std::move(record)));
}

const TweenRecord* TweenManager::FindLive(Tween tween) const {
    if (tween.serial_ == 0 || tween.slot_ >= slotCount_)
        return nullptr;
    const TweenRecord& record = At(tween.slot_);
    const bool live = record.state == TweenState::Active || record.state == TweenState::Ending;
    return record.serial == tween.serial_ && live ? &record : nullptr;
}

void TweenManager::Advance(TweenUpdate update, float delta) {
    if (advancing_) {
        Log::Error("tweens cannot be advanced from inside a tween's callback or setter");
        return;
    }
    if (!(delta > 0.0f) || !std::isfinite(delta))
        delta = 0.0f;
    Busy busy(*this);
    advancing_ = true;
    const auto kind = static_cast<std::uint8_t>(update);
    const std::vector<std::uint32_t>& list = running_[kind];
    // Tweens made by callbacks are appended past `count` and wait for the next update.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenRecord& record = At(list[i]);
        if (record.listKind != kind || record.listPosition != i || record.paused)
            continue; // moved to another list, ended, or paused
        Step(record, delta);
    }
    advancing_ = false;
}

void TweenManager::Step(TweenRecord& record, float delta) {
    // Most tweens on most frames: a plain value, started, and still inside its loop. This
    // is the general path below with the cases that cannot happen here left out.
    if (record.started && !record.linked && record.target <= TweenTarget::Color &&
        record.shape == TweenShape::Lerp && delta > 0.0f) {
        const float position = record.position + delta;
        if (position < record.duration) {
            record.position = position;
            const float progress = position / record.duration;
            const bool backward =
                record.loopType == LoopType::Yoyo && record.completedLoops % 2 != 0;
            if (Apply(record, Evaluate(record.ease, backward ? 1.0f - progress : progress,
                                       record.overshoot)))
                Stepped(record);
            return;
        }
    }
    if (record.linked && LinkBroken(record)) {
        End(record);
        return;
    }
    if (delta <= 0.0f)
        return;
    if (!record.started) {
        record.advanced = true;
        record.delayElapsed += delta;
        if (record.delayElapsed < record.delay)
            return;
        delta = record.delayElapsed - record.delay;
        record.delayElapsed = record.delay;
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
        if (record.loops >= 0 && wraps >= static_cast<float>(record.loops - loop)) {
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

bool TweenManager::Start(TweenRecord& record) {
    record.started = true;
    try {
        switch (record.target) {
        case TweenTarget::Float:
            if (const auto* get = std::get_if<std::function<float()>>(&record.getter))
                record.from = {(*get)(), 0.0f, 0.0f, 0.0f};
            break;
        case TweenTarget::Vector2:
            if (const auto* get = std::get_if<std::function<Vector2()>>(&record.getter)) {
                const Vector2 v = (*get)();
                record.from = {v.x, v.y, 0.0f, 0.0f};
            }
            break;
        case TweenTarget::Vector3:
            if (const auto* get = std::get_if<std::function<Vector3()>>(&record.getter))
                record.from = FromVector3((*get)());
            break;
        case TweenTarget::Color:
            if (const auto* get = std::get_if<std::function<Color()>>(&record.getter)) {
                const Color c = (*get)();
                record.from = {c.r, c.g, c.b, c.a};
            }
            break;
        case TweenTarget::Sequence:
            // Time order, so that a long step runs callbacks and starts children in order.
            std::stable_sort(record.entries.begin(), record.entries.end(),
                             [](const TweenRecord::SequenceEntry& a,
                                const TweenRecord::SequenceEntry& b) { return a.at < b.at; });
            record.timelinePosition = -1.0f;
            break;
        default: {
            const Transform* transform = record.transform.Get();
            if (!transform) {
                End(record);
                return false;
            }
            switch (record.target) {
            case TweenTarget::Position:
                record.from = FromVector3(transform->Position());
                break;
            case TweenTarget::LocalPosition:
                record.from = FromVector3(transform->LocalPosition());
                break;
            case TweenTarget::PositionX:
                record.from[0] = transform->Position().x;
                break;
            case TweenTarget::PositionY:
                record.from[0] = transform->Position().y;
                break;
            case TweenTarget::PositionZ:
                record.from[0] = transform->Position().z;
                break;
            case TweenTarget::Rotation:
                record.from = FromQuaternion(transform->Rotation());
                break;
            case TweenTarget::LocalRotation:
                record.from = FromQuaternion(transform->LocalRotation());
                break;
            case TweenTarget::EulerAngles:
            case TweenTarget::LocalEulerAngles: {
                const bool local = record.target == TweenTarget::LocalEulerAngles;
                record.from =
                    FromVector3(local ? transform->LocalEulerAngles() : transform->EulerAngles());
                record.startRotation = local ? transform->LocalRotation() : transform->Rotation();
                // Each angle takes the short way round from wherever it is now.
                if (record.shape == TweenShape::Lerp)
                    for (std::size_t i = 0; i < 3; ++i)
                        record.to[i] =
                            record.from[i] + math::DeltaAngle(record.from[i], record.to[i]);
                break;
            }
            case TweenTarget::LocalScale:
                record.from = FromVector3(transform->LocalScale());
                break;
            default:
                break;
            }
        }
        }
    } catch (const std::exception& error) {
        Log::Error("a tween's getter failed: " + Describe(error) + "; the tween ends");
        End(record);
        return false;
    }
    if (record.speedBased) {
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

bool TweenManager::PlayTo(TweenRecord& record, int loop, float position) {
    if (record.target == TweenTarget::Sequence && loop > record.completedLoops) {
        // Close the loop being left, so that its callbacks and its children's ends happen.
        if (!Render(record, record.completedLoops, record.duration))
            return false;
        if (record.loopType == LoopType::Restart)
            Rewind(record);
        if (!IsActive(record))
            return false;
    }
    record.completedLoops = loop;
    record.position = position;
    return Render(record, loop, position);
}

bool TweenManager::Render(TweenRecord& record, int loop, float position) {
    const float progress =
        record.duration > 0.0f ? std::min(position / record.duration, 1.0f) : 1.0f;
    const bool backward = record.loopType == LoopType::Yoyo && loop % 2 != 0;
    const float eased =
        Evaluate(record.ease, backward ? 1.0f - progress : progress, record.overshoot);
    if (record.target == TweenTarget::Sequence) {
        const float at = eased >= 1.0f ? record.duration
                                       : std::clamp(record.duration * eased, 0.0f, record.duration);
        return Drive(record, at);
    }
    return Apply(record, eased);
}

bool TweenManager::Apply(TweenRecord& record, float s) {
    if (record.shape != TweenShape::Lerp)
        return ApplyShape(record, s);
    TweenValue value;
    if (s == 1.0f) {
        value = record.to;
    } else if (s == 0.0f) {
        value = record.from;
    } else {
        for (std::size_t i = 0; i < 4; ++i)
            value[i] = record.from[i] + (record.to[i] - record.from[i]) * s;
    }
    return Write(record, record.target, value);
}

bool TweenManager::ApplyShape(TweenRecord& record, float s) {
    TweenValue value;
    switch (record.shape) {
    case TweenShape::Slerp:
        if (s == 1.0f)
            value = record.to;
        else if (s == 0.0f)
            value = record.from;
        else
            value = FromQuaternion(
                Quaternion::SlerpUnclamped(AsQuaternion(record.from), AsQuaternion(record.to), s));
        break;
    case TweenShape::Jump: {
        if (s == 1.0f) {
            value = record.to;
            break;
        }
        const float rise = 1.0f - (1.0f - s) * (1.0f - s);
        value[0] = record.from[0] + (record.to[0] - record.from[0]) * s;
        value[1] = record.from[1] + record.power * Hop(s, record.count) +
                   (record.to[1] - record.from[1]) * rise;
        value[2] = record.from[2] + (record.to[2] - record.from[2]) * s;
        value[3] = 0.0f;
        break;
    }
    case TweenShape::Punch: {
        const int swings = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(record.count) * record.duration)));
        const float swing = PunchSwing(s, swings, record.power);
        // At rest the stored start rotation goes back as it was, not through Euler angles.
        if (swing == 0.0f && record.target == TweenTarget::LocalEulerAngles)
            return Write(record, TweenTarget::LocalRotation, FromQuaternion(record.startRotation));
        for (std::size_t i = 0; i < 4; ++i)
            value[i] = record.from[i] + record.to[i] * swing;
        break;
    }
    case TweenShape::Lerp:
        return Apply(record, s);
    }
    return Write(record, record.target, value);
}

bool TweenManager::Write(TweenRecord& record, TweenTarget target, const TweenValue& value) {
    if (target > TweenTarget::Color)
        return WriteTransform(record, target, value);
    try {
        switch (target) {
        case TweenTarget::Float:
            (*std::get_if<std::function<void(float)>>(&record.setter))(value[0]);
            break;
        case TweenTarget::Vector2:
            (*std::get_if<std::function<void(Vector2)>>(&record.setter))({value[0], value[1]});
            break;
        case TweenTarget::Vector3:
            (*std::get_if<std::function<void(Vector3)>>(&record.setter))(AsVector3(value));
            break;
        default:
            (*std::get_if<std::function<void(Color)>>(&record.setter))(
                {value[0], value[1], value[2], value[3]});
            break;
        }
        return true;
    } catch (const std::exception& error) {
        SetterFailed(record, error);
        return false;
    }
}

void TweenManager::SetterFailed(TweenRecord& record, const std::exception& error) {
    Log::Error("a tween's setter failed: " + Describe(error) + "; the tween ends");
    End(record);
}

bool TweenManager::WriteTransform(TweenRecord& record, TweenTarget target,
                                  const TweenValue& value) {
    Transform* transform = record.transform.Get();
    if (!transform) {
        End(record); // its object is gone: end without touching anything
        return false;
    }
    switch (target) {
    case TweenTarget::Position:
        transform->SetPosition(AsVector3(value));
        break;
    case TweenTarget::LocalPosition:
        transform->SetLocalPosition(AsVector3(value));
        break;
    case TweenTarget::PositionX:
    case TweenTarget::PositionY:
    case TweenTarget::PositionZ: {
        // Only the one axis: the others may be moved by something else meanwhile.
        Vector3 position = transform->Position();
        float& axis = target == TweenTarget::PositionX   ? position.x
                      : target == TweenTarget::PositionY ? position.y
                                                         : position.z;
        axis = value[0];
        transform->SetPosition(position);
        break;
    }
    case TweenTarget::Rotation:
        transform->SetRotation(AsQuaternion(value));
        break;
    case TweenTarget::LocalRotation:
        transform->SetLocalRotation(AsQuaternion(value));
        break;
    case TweenTarget::EulerAngles:
        transform->SetEulerAngles(AsVector3(value));
        break;
    case TweenTarget::LocalEulerAngles:
        transform->SetLocalEulerAngles(AsVector3(value));
        break;
    case TweenTarget::LocalScale:
        transform->SetLocalScale(AsVector3(value));
        break;
    default: // a sequence writes nothing itself
        break;
    }
    return true;
}

bool TweenManager::Drive(TweenRecord& sequence, float position) {
    float cursor = sequence.timelinePosition;
    const bool forward = position > cursor;
    // In steps from one event (a callback, a child's end) to the next, so that a long frame
    // runs them in time order rather than in the order they were added.
    while (cursor != position) {
        const float next = NextEvent(sequence, cursor, position, forward);
        // Noted first: a callback that completes the sequence continues from here, not
        // again from `cursor`, so nothing runs twice.
        sequence.timelinePosition = next;
        if (!DriveEntries(sequence, cursor, next, forward))
            return false;
        cursor = next;
    }
    return true;
}

float TweenManager::NextEvent(const TweenRecord& sequence, float from, float to,
                              bool forward) const {
    float next = to;
    for (const TweenRecord::TweenRecord::SequenceEntry& entry : sequence.entries) {
        float at = entry.at;
        if (entry.tween != Tween{}) {
            const TweenRecord* child = Find(entry.tween);
            if (!child || !forward)
                continue; // going backward only callbacks need an order
            at += Span(*child);
        }
        if (forward ? from < at && at < next : next < at && at < from)
            next = at;
    }
    return next;
}

bool TweenManager::DriveEntries(TweenRecord& sequence, float from, float to, bool forward) {
    const std::size_t count = sequence.entries.size();
    for (std::size_t k = 0; k < count; ++k) {
        TweenRecord::SequenceEntry& entry = sequence.entries[forward ? k : count - 1 - k];
        if (entry.tween == Tween{}) {
            const bool passed =
                forward ? from < entry.at && entry.at <= to : to <= entry.at && entry.at < from;
            if (passed && entry.callback) {
                try {
                    entry.callback();
                } catch (const std::exception& error) {
                    Log::Error("a sequence's callback failed: " + Describe(error));
                }
                if (!IsActive(sequence))
                    return false;
            }
            continue;
        }
        TweenRecord* child = Find(entry.tween);
        if (!child || (to < entry.at && child->lastTime < 0.0f))
            continue; // ended on its own, or not reached yet
        const float span = Span(*child);
        const bool atEnd = to >= entry.at + span;
        DriveChild(*child, atEnd ? span : std::clamp(to - entry.at, 0.0f, span), atEnd);
        if (!IsActive(sequence))
            return false;
    }
    return true;
}

bool TweenManager::DriveChild(TweenRecord& child, float localTime, bool atEnd) {
    if (child.linked && LinkBroken(child)) {
        End(child);
        return false;
    }
    if (localTime == child.lastTime)
        return true;
    child.lastTime = localTime;
    if (localTime < child.delay && !atEnd) {
        // Back inside its own delay (a yoyo sequence playing backward): show the start.
        child.done = false;
        if (!child.started)
            return true;
        if (!PlayTo(child, 0, 0.0f))
            return false;
        Stepped(child);
        return IsActive(child);
    }
    if (!child.started && !Start(child))
        return false;
    const float play = localTime - child.delay;
    const float total = child.duration * static_cast<float>(std::max(child.loops, 1));
    if (atEnd || play >= total || child.duration <= 0.0f) {
        if (child.done)
            return true;
        if (!PlayTo(child, FinalLoop(child), child.duration))
            return false;
        child.done = true;
        Stepped(child);
        if (!IsActive(child))
            return false;
        // It stays alive: a looping sequence plays it again, and ends it when it ends.
        Invoke(child, &TweenRecord::onComplete, TweenRecord::CompleteCallback, "OnComplete");
        return IsActive(child);
    }
    child.done = false;
    const int loop =
        std::min(static_cast<int>(play / child.duration), std::max(child.loops, 1) - 1);
    const float position =
        std::clamp(play - static_cast<float>(loop) * child.duration, 0.0f, child.duration);
    if (!PlayTo(child, loop, position))
        return false;
    Stepped(child);
    return IsActive(child);
}

void TweenManager::Rewind(TweenRecord& sequence) {
    for (std::size_t k = sequence.entries.size(); k-- > 0;) {
        TweenRecord* child = Find(sequence.entries[k].tween);
        if (!child)
            continue;
        if (child->target == TweenTarget::Sequence) {
            Rewind(*child);
        } else if (child->started) {
            if (!Render(*child, 0, 0.0f))
                continue;
            Stepped(*child);
            if (!IsActive(*child))
                continue;
        }
        child->completedLoops = 0;
        child->position = 0.0f;
        child->done = false;
        child->lastTime = -1.0f;
        if (!IsActive(sequence))
            return;
    }
    sequence.timelinePosition = -1.0f;
}

void TweenManager::CompleteNow(TweenRecord& record) {
    if (!record.started && !Start(record))
        return;
    if (!PlayTo(record, FinalLoop(record), record.duration))
        return;
    Stepped(record);
    if (IsActive(record))
        Finish(record);
}

void TweenManager::Finish(TweenRecord& record) {
    record.state = TweenState::Ending;
    Invoke(record, &TweenRecord::onComplete, TweenRecord::CompleteCallback, "OnComplete");
    End(record);
}

void TweenManager::End(TweenRecord& record) {
    if (record.state != TweenState::Active && record.state != TweenState::Ending)
        return;
    record.state = TweenState::Dead;
    --activeCount_;
    ++endedTotal_;
    record.listKind = TweenRecord::NoListKind;
    Unlink(record);
    if (record.target == TweenTarget::Sequence)
        for (const TweenRecord::TweenRecord::SequenceEntry& entry : record.entries)
            if (TweenRecord* child = Find(entry.tween))
                End(*child);
    Invoke(record, &TweenRecord::onKill, TweenRecord::KillCallback, "OnKill");
    ended_.push_back(record.slot);
}

bool TweenManager::LinkBroken(const TweenRecord& record) const {
    const SceneObject* object = record.linkedTo.Get();
    return !object ||
           (record.link == TweenLink::EndOnDisableOrDestroy && !object->ActiveInHierarchy());
}

void TweenManager::Unlink(TweenRecord& record) {
    if (!record.linked)
        return;
    if (SceneObject* object = record.linkedTo.Get())
        --object->tieCount;
    record.linked = false;
    record.linkedTo = {};
    record.linkPosition = TweenRecord::NoList;
}

void TweenManager::Invoke(TweenRecord& record, std::function<void()> TweenRecord::*callback,
                          std::uint8_t bit, const char* what) {
    std::function<void()>& stored = record.*callback;
    if (!stored)
        return;
    // Moved out while it runs: the callback may replace itself, and must not run again
    // from inside itself (completing its own tween from OnStep, say).
    std::function<void()> action = std::move(stored);
    stored = nullptr;
    record.replacedCallbacks = static_cast<std::uint8_t>(record.replacedCallbacks & ~bit);
    try {
        action();
    } catch (const std::exception& error) {
        Log::Error(std::string("a tween's ") + what + " failed: " + Describe(error));
    }
    if (!(record.replacedCallbacks & bit))
        stored = std::move(action);
    record.replacedCallbacks = static_cast<std::uint8_t>(record.replacedCallbacks & ~bit);
}

float TweenManager::Span(const TweenRecord& record) {
    return record.delay + record.duration * static_cast<float>(std::max(record.loops, 1));
}

int TweenManager::FinalLoop(const TweenRecord& record) const {
    // An endless tween completes at the end of the loop it is in.
    return record.loops < 0 ? record.completedLoops : std::max(record.loops, 1) - 1;
}

void TweenManager::Kill(Tween tween, bool complete) {
    Busy busy(*this);
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    if (complete)
        CompleteNow(*record);
    else
        End(*record);
}

void TweenManager::SetPaused(Tween tween, bool paused) {
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    ENGINE_REQUIRE(!record->nested,
                   "a tween inside a sequence cannot be paused or played on its own; "
                   "pause or play the sequence");
    record->paused = paused;
}

void TweenManager::SetUpdate(Tween tween, TweenUpdate update) {
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    ENGINE_REQUIRE(!record->nested, "a tween inside a sequence advances with the sequence; "
                                    "set the update kind on the sequence");
    if (record->update == update)
        return;
    record->update = update;
    // Its entry in the old list no longer matches it and is dropped at the next sweep.
    PutInList(*record, record->slot, update);
}

void TweenManager::SetLink(Tween tween, SceneObject& object, TweenLink link) {
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    Unlink(*record);
    record->linkedTo = Ref<SceneObject>(&object);
    record->link = link;
    record->linked = true;
    ++object.tieCount;
    record->linkPosition = static_cast<std::uint32_t>(linked_.size());
    linked_.push_back({record->slot, object.HandleIndex(), object.HandleGeneration()});
}

bool TweenManager::IsPlaying(Tween tween) const {
    const TweenRecord* record = Find(tween);
    while (record && record->nested)
        record = Find(record->parent);
    return record && !record->paused;
}

TweenRecord* TweenManager::EditableSequence(Tween sequence) {
    TweenRecord* record = Find(sequence);
    ENGINE_REQUIRE_OR(record, "cannot add to a sequence that has ended", nullptr);
    ENGINE_REQUIRE_OR(record->target == TweenTarget::Sequence, "only a sequence takes tweens",
                      nullptr);
    ENGINE_REQUIRE_OR(!record->advanced,
                      "a sequence cannot change once it has started playing; build it in the "
                      "frame it is made",
                      nullptr);
    ENGINE_REQUIRE_OR(!record->nested,
                      "a sequence inside another cannot change; fill it before nesting it",
                      nullptr);
    return record;
}

bool TweenManager::Nest(Tween sequence, Tween child, float at) {
    TweenRecord* parent = EditableSequence(sequence);
    if (!parent)
        return false;
    TweenRecord* record = Find(child);
    ENGINE_REQUIRE_OR(record, "cannot put a tween that has ended in a sequence", false);
    ENGINE_REQUIRE_OR(record != parent, "a sequence cannot contain itself", false);
    ENGINE_REQUIRE_OR(!record->nested, "the tween is already in a sequence", false);
    ENGINE_REQUIRE_OR(!record->advanced,
                      "the tween has already started playing on its own; put it in the "
                      "sequence in the frame it is made",
                      false);
    ENGINE_REQUIRE_OR(record->loops >= 0, "a tween that loops forever cannot go in a sequence",
                      false);
    ENGINE_REQUIRE_OR(!record->speedBased,
                      "a speed-based tween cannot go in a sequence: its length is not known "
                      "until it starts",
                      false);
    if (!(at >= 0.0f) || !std::isfinite(at)) {
        Log::Error("a sequence place must be 0 seconds or more; using 0");
        at = 0.0f;
    }
    record->nested = true;
    record->parent = sequence;
    record->listKind = TweenRecord::NoListKind;
    record->paused = false;
    parent->entries.push_back({at, child, {}});
    parent->duration = std::max(parent->duration, at + Span(*record));
    return true;
}

void TweenManager::ObjectDeactivated(const SceneObject& object) {
    EndLinked(object, true);
}

void TweenManager::ObjectDestroyed(const SceneObject& object) {
    EndLinked(object, false);
}

void TweenManager::EndLinked(const SceneObject& object, bool disabledOnly) {
    Busy busy(*this);
    const std::uint32_t index = object.HandleIndex(), generation = object.HandleGeneration();
    const std::size_t count = linked_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const LinkEntry entry = linked_[i];
        if (entry.objectIndex != index || entry.objectGeneration != generation)
            continue;
        TweenRecord& record = At(entry.slot);
        if (!record.linked || record.linkPosition != i || !IsActive(record))
            continue;
        if (disabledOnly && record.link != TweenLink::EndOnDisableOrDestroy)
            continue;
        End(record);
    }
}

int TweenManager::KillLinked(const SceneObject& object, bool complete) {
    Busy busy(*this);
    int ended = 0;
    const std::uint32_t index = object.HandleIndex(), generation = object.HandleGeneration();
    const std::size_t count = linked_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const LinkEntry entry = linked_[i];
        if (entry.objectIndex != index || entry.objectGeneration != generation)
            continue;
        TweenRecord& record = At(entry.slot);
        if (!record.linked || record.linkPosition != i || !IsActive(record))
            continue;
        ++ended;
        if (complete)
            CompleteNow(record);
        else
            End(record);
    }
    return ended;
}

int TweenManager::KillAll(bool complete) {
    Busy busy(*this);
    // Only the tweens there now: those that callbacks make meanwhile keep running.
    std::vector<Tween> roots;
    for (std::uint32_t slot = 0; slot < slotCount_; ++slot) {
        const TweenRecord& record = At(slot);
        if (IsActive(record) && !record.nested)
            roots.push_back(Tween(slot, record.serial));
    }
    const std::size_t before = endedTotal_;
    for (const Tween tween : roots) {
        if (TweenRecord* record = Find(tween)) {
            if (complete)
                CompleteNow(*record);
            else
                End(*record);
        }
    }
    return static_cast<int>(endedTotal_ - before);
}

void TweenManager::CompactLists() {
    for (std::size_t kind = 0; kind < running_.size(); ++kind) {
        auto& list = running_[kind];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            TweenRecord& record = At(list[i]);
            if (record.listKind == kind && record.listPosition == i) {
                record.listPosition = static_cast<std::uint32_t>(kept);
                list[kept++] = list[i];
            }
        }
        list.resize(kept);
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < linked_.size(); ++i) {
        TweenRecord& record = At(linked_[i].slot);
        if (record.linked && record.linkPosition == i) {
            record.linkPosition = static_cast<std::uint32_t>(kept);
            linked_[kept++] = linked_[i];
        }
    }
    linked_.resize(kept);
}

void TweenManager::Sweep() {
    if (busy_ > 0 || ended_.empty())
        return;
    ++busy_;
    // An entry that an ended tween left in a list is harmless even once its slot is reused:
    // it names the slot at a place where the slot's new tween, appended at the end, is not.
    // So the lists are compacted only when such entries could make up half of them, rather
    // than at every end (a hit that stops an arrow's three tweens walked every list thrice).
    std::size_t listed = linked_.size();
    for (const auto& list : running_)
        listed += list.size();
    if (listed > 3 * activeCount_ + 64)
        CompactLists();
    std::size_t released = 0;
    while (released < ended_.size()) {
        const std::size_t end = ended_.size();
        for (; released < end; ++released) {
            const std::uint32_t slot = ended_[released];
            // Dropped here, after the slot is clean: what the callbacks captured may end
            // more tweens as it goes, and those wait for the next turn of the loop.
            TweenRecord old = std::move(At(slot));
            At(slot) = TweenRecord{};
            freeSlots_.push_back(slot);
        }
    }
    ended_.clear();
    --busy_;
}

} // namespace engine
