/*
 * Builds tweens from a target, an end value and a duration, and hands them to the current
 * runtime's manager. Each factory fills a TweenRecord through Describe; transform tweens then pass
 * through OnTransform, which stores the transform and links the tween to its object, while the
 * others carry a setter or the address of a float. Nothing is animated here: the player later
 * reads the shape, count and power set in the record. Without a runtime the factories log it and
 * return an empty handle, on which the setters do nothing.
 */
#include "engine/tweens/Tweens.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/detail/TweenValueCodec.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

namespace engine::Tweens {

namespace {

// NaN fails the comparison and infinity fails isfinite, so both become 0 just as negative
// durations do. A duration of 0 is valid: the tween jumps to its end on the first step after its
// delay.
float CheckedDuration(float duration) {
    if (duration >= 0.0f && std::isfinite(duration))
        return duration;
    Log::Error("a tween's duration must be 0 seconds or more; got " + std::to_string(duration) +
               ", using 0");
    return 0.0f;
}

TweenRecord Describe(TweenTarget target, TweenShape shape, TweenValue to, float duration) {
    TweenRecord record(target);
    record.shape = shape;
    record.SetTo(to);
    record.duration = CheckedDuration(duration);
    return record;
}

// The target has to match T, as nothing here checks it; the To overloads below keep the two
// paired.
template <class T>
Tween Custom(TweenTarget target, std::function<T()> getter, std::function<void(T)> setter, T to,
             float duration) {
    TweenManager* manager = TweenManager::Current(true);
    if (!manager)
        return {};
    if (!getter || !setter) {
        Log::Error("Tweens::To needs both a getter and a setter");
        return {};
    }
    TweenRecord record = Describe(target, TweenShape::Lerp, TweenValueCodec::Encode(to), duration);
    // Float setters have a place of their own in the record, from which the player calls them
    // directly on its short path for plain values.
    if constexpr (std::is_same_v<T, float>)
        record.floats.set = std::move(setter);
    else
        record.setter = std::move(setter);
    return manager->Add(std::move(record), std::move(getter));
}

Tween OnTransform(Transform& transform, TweenRecord record) {
    TweenManager* manager = TweenManager::Current(true);
    if (!manager)
        return {};
    // Held as a Ref so that the player can find the transform gone and end the tween instead of
    // writing to it.
    record.others.transform = Ref<Transform>(&transform);
    Tween tween = manager->Add(std::move(record));
    // Linking needs a tween that already has a slot, so it comes after Add. A later SetLink by the
    // caller replaces this tie; the player still notices a destroyed transform when it next
    // writes.
    tween.SetLink(transform.Owner(), TweenLink::EndOnDestroy);
    return tween;
}

Tween OnTransform(Transform& transform, TweenTarget target, TweenShape shape, TweenValue to,
                  float duration) {
    return OnTransform(transform, Describe(target, shape, to, duration));
}

Tween Hops(Transform& transform, TweenTarget target, Vector3 end, float jumpPower, int numJumps,
           float duration) {
    TweenRecord record = Describe(target, TweenShape::Jump, TweenValueCodec::Encode(end), duration);
    record.power = jumpPower;
    // Clamped before the cast, since a plain cast to 16 bits would turn 70000 into 4464. A count
    // of 0 or less becomes one hop.
    record.count = static_cast<std::uint16_t>(std::clamp(numJumps, 1, TweenRecord::MaxCount));
    return OnTransform(transform, std::move(record));
}

Tween Punch(Transform& transform, TweenTarget target, Vector3 punch, float duration, int vibrato,
            float elasticity) {
    TweenRecord record =
        Describe(target, TweenShape::Punch, TweenValueCodec::Encode(punch), duration);
    // Zero is allowed here because the player makes at least one swing. The number of half waves
    // is this count times the duration, rounded: 10 over 0.5 seconds gives 5, with heights of 1,
    // 0.8, 0.6, 0.4 and 0.2 before elasticity.
    record.count = static_cast<std::uint16_t>(std::clamp(vibrato, 0, TweenRecord::MaxCount));
    // For a punch, power holds the elasticity, which scales only the swings back past the start;
    // at 0 the value never crosses it.
    record.power = math::Clamp01(elasticity);
    return OnTransform(transform, std::move(record));
}

} // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
    return Custom(TweenTarget::Float, std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration) {
    return Custom(TweenTarget::Vector2, std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration) {
    return Custom(TweenTarget::Vector3, std::move(getter), std::move(setter), to, duration);
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration) {
    return Custom(TweenTarget::Color, std::move(getter), std::move(setter), to, duration);
}

Tween To(float& value, float to, float duration) {
    TweenManager* manager = TweenManager::Current(true);
    if (!manager)
        return {};
    TweenRecord record = Describe(TweenTarget::FloatVariable, TweenShape::Lerp,
                                  TweenValueCodec::Encode(to), duration);
    // Only the address is kept, and the player writes through it without a check. Unlike the
    // transform tweens, no link is made here.
    record.variable.value = &value;
    return manager->Add(std::move(record));
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
    TweenManager* manager = TweenManager::Current(true);
    if (!manager)
        return {};
    if (!onValue) {
        Log::Error("Tweens::Float needs a function to hand the value to");
        return {};
    }
    TweenRecord record =
        Describe(TweenTarget::Float, TweenShape::Lerp, TweenValueCodec::Encode(to), duration);
    // The start is fixed now, and Add gets no getter to read one from.
    record.floats.from = from;
    record.floats.set = std::move(onValue);
    return manager->Add(std::move(record));
}

Tween Move(Transform& transform, Vector3 to, float duration) {
    return OnTransform(transform, TweenTarget::Position, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

Tween MoveLocal(Transform& transform, Vector3 to, float duration) {
    return OnTransform(transform, TweenTarget::LocalPosition, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

// Each axis has a target of its own, so MoveX and MoveY can run together on one transform with
// different eases and durations.
Tween MoveX(Transform& transform, float to, float duration) {
    return OnTransform(transform, TweenTarget::PositionX, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

Tween MoveY(Transform& transform, float to, float duration) {
    return OnTransform(transform, TweenTarget::PositionY, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

Tween MoveZ(Transform& transform, float to, float duration) {
    return OnTransform(transform, TweenTarget::PositionZ, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

// Slerp works on unit quaternions, so the end is normalized first: (0, 0, 0, 2) becomes (0, 0, 0,
// 1).
Tween Rotate(Transform& transform, Quaternion to, float duration) {
    return OnTransform(transform, TweenTarget::Rotation, TweenShape::Slerp,
                       TweenValueCodec::Encode(to.Normalized()), duration);
}

Tween RotateLocal(Transform& transform, Quaternion to, float duration) {
    return OnTransform(transform, TweenTarget::LocalRotation, TweenShape::Slerp,
                       TweenValueCodec::Encode(to.Normalized()), duration);
}

// What sets this apart from Rotate is the target rather than the shape: the player treats Lerp and
// Slerp alike and interpolates by target.
Tween RotateEuler(Transform& transform, Vector3 toDegrees, float duration) {
    return OnTransform(transform, TweenTarget::EulerAngles, TweenShape::Lerp,
                       TweenValueCodec::Encode(toDegrees), duration);
}

Tween RotateLocalEuler(Transform& transform, Vector3 toDegrees, float duration) {
    return OnTransform(transform, TweenTarget::LocalEulerAngles, TweenShape::Lerp,
                       TweenValueCodec::Encode(toDegrees), duration);
}

Tween Scale(Transform& transform, Vector3 to, float duration) {
    return OnTransform(transform, TweenTarget::LocalScale, TweenShape::Lerp,
                       TweenValueCodec::Encode(to), duration);
}

// The number becomes the scale on all three axes and does not multiply the present one: 2 ends at
// (2, 2, 2).
Tween Scale(Transform& transform, float to, float duration) {
    return Scale(transform, Vector3{to, to, to}, duration);
}

// Height from the start to the end is gained early: at eased progress 0.5, x and z are half way
// but the base height is at 0.75, since 1 - 0.5 * 0.5 = 0.75. The hops are added on top of that.
Tween Jump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration) {
    return Hops(transform, TweenTarget::Position, end, jumpPower, numJumps, duration);
}

Tween JumpLocal(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration) {
    return Hops(transform, TweenTarget::LocalPosition, end, jumpPower, numJumps, duration);
}

Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
    return Punch(transform, TweenTarget::LocalPosition, punch, duration, vibrato, elasticity);
}

Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                 float elasticity) {
    return Punch(transform, TweenTarget::LocalScale, punch, duration, vibrato, elasticity);
}

// The punch is added to Euler angles, but at rest the player writes back the stored start rotation
// itself, so no conversion error remains at the end.
Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                    float elasticity) {
    return Punch(transform, TweenTarget::LocalEulerAngles, punch, duration, vibrato, elasticity);
}

// The return type is qualified because this function's name hides the class inside the namespace.
engine::Sequence Sequence() {
    TweenManager* manager = TweenManager::Current(true);
    return manager ? manager->AddSequence() : engine::Sequence{};
}

// Goes by the present link, so a tween moved to another object with SetLink is not ended here,
// even if it animates this object's transform.
int Kill(const SceneObject& object, bool complete) {
    TweenManager* manager = TweenManager::Current(true);
    return manager ? manager->KillLinked(object, complete) : 0;
}

// Works on the whole object: tweens linked to the owner end too, even when they do not animate its
// transform.
int Kill(const Transform& transform, bool complete) {
    return Kill(transform.Owner(), complete);
}

int KillAll(bool complete) {
    TweenManager* manager = TweenManager::Current(true);
    return manager ? manager->KillAll(complete) : 0;
}

} // namespace engine::Tweens
