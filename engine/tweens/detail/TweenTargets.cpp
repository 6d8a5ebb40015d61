/*
 * Fills the table that tells a tween how to read its starting value and write each step, one row
 * per target. Function templates become plain function pointers with one shared signature, so a
 * caller picks a row by target and needs no knowledge of the value's type. Values cross that
 * boundary packed as four floats by the codec. The same rows decide whether a distance is an angle
 * or a length over the components in use.
 */
#include "engine/tweens/detail/TweenTargets.h"

#include "engine/math/Mathf.h"
#include "engine/scene/Transform.h"

#include <cmath>
#include <type_traits>

namespace engine {

namespace {

using Codec = TweenValueCodec;

template <class T>
void ReadCustom(TweenRecord& record, const Transform*) {
    // get_if gives nullptr when the variant holds no getter of this type, and `from` then stays as
    // it was given.
    if (const auto* get = std::get_if<std::function<T()>>(&record.extras->getter))
        record.SetFrom(Codec::Encode((*get)()));
}

template <class T>
void WriteCustom(TweenRecord& record, Transform*, const TweenValue& value) {
    // Floats have their own setter field in the record. For the other types the setter variant
    // must already hold the function type of this row, since the result of get_if is dereferenced
    // directly.
    if constexpr (std::is_same_v<T, float>)
        record.floats.set(value[0]);
    else
        (*std::get_if<std::function<void(T)>>(&record.setter))(Codec::Decode<T>(value));
}

void ReadVariable(TweenRecord& record, const Transform*) {
    record.variable.from = *record.variable.value;
}

void WriteVariable(TweenRecord& record, Transform*, const TweenValue& value) {
    *record.variable.value = value[0];
}

template <class T, T (Transform::*Get)() const>
void ReadTransform(TweenRecord& record, const Transform* transform) {
    record.others.from = Codec::Encode((transform->*Get)());
}

template <class T, void (Transform::*Set)(T)>
void WriteTransform(TweenRecord&, Transform* transform, const TweenValue& value) {
    (transform->*Set)(Codec::Decode<T>(value));
}

// Returns a reference so that WriteAxis can assign through it; any index other than 0 or 1 means
// z.
float& Axis(Vector3& v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

template <int A>
void ReadAxis(TweenRecord& record, const Transform* transform) {
    Vector3 position = transform->Position();
    // The number goes to index 0 whichever axis it came from, because these rows use one component
    // and WriteAxis takes value[0].
    record.others.from[0] = Axis(position, A);
}

template <int A>
void WriteAxis(TweenRecord&, Transform* transform, const TweenValue& value) {
    // Only the one axis: the others may be moved by something else meanwhile.
    Vector3 position = transform->Position();
    Axis(position, A) = value[0];
    transform->SetPosition(position);
}

template <bool Local>
void ReadEuler(TweenRecord& record, const Transform* transform) {
    TweenValue& from = record.others.from;
    // Adjusted below for the Lerp shape only: from 350 to 10 the delta is 20, so `to` becomes 370
    // and plain interpolation climbs through 360 instead of falling back through 180.
    TweenValue& to = record.others.to;
    from = Codec::Encode(Local ? transform->LocalEulerAngles() : transform->EulerAngles());
    record.extras->startRotation = Local ? transform->LocalRotation() : transform->Rotation();
    // Each angle takes the short way round from wherever it is now.
    if (record.shape == TweenShape::Lerp)
        for (std::size_t i = 0; i < 3; ++i)
            to[i] = from[i] + math::DeltaAngle(from[i], to[i]);
}

// A sequence drives other tweens and has no value of its own.
void ReadNothing(TweenRecord&, const Transform*) {}
void WriteNothing(TweenRecord&, Transform*, const TweenValue&) {}

} // namespace

// In the order of TweenTarget.
const std::array<TweenTargets::Kind, TweenTargets::KindCount> TweenTargets::kinds_ = {{
    {1, false, false, ReadCustom<float>, WriteCustom<float>},
    {2, false, false, ReadCustom<Vector2>, WriteCustom<Vector2>},
    {3, false, false, ReadCustom<Vector3>, WriteCustom<Vector3>},
    {4, false, false, ReadCustom<Color>, WriteCustom<Color>},
    {1, false, false, ReadVariable, WriteVariable},
    {3, true, false, ReadTransform<Vector3, &Transform::Position>,
     WriteTransform<Vector3, &Transform::SetPosition>},
    {3, true, false, ReadTransform<Vector3, &Transform::LocalPosition>,
     WriteTransform<Vector3, &Transform::SetLocalPosition>},
    {1, true, false, ReadAxis<0>, WriteAxis<0>},
    {1, true, false, ReadAxis<1>, WriteAxis<1>},
    {1, true, false, ReadAxis<2>, WriteAxis<2>},
    {4, true, true, ReadTransform<Quaternion, &Transform::Rotation>,
     WriteTransform<Quaternion, &Transform::SetRotation>},
    {4, true, true, ReadTransform<Quaternion, &Transform::LocalRotation>,
     WriteTransform<Quaternion, &Transform::SetLocalRotation>},
    {3, true, false, ReadEuler<false>, WriteTransform<Vector3, &Transform::SetEulerAngles>},
    {3, true, false, ReadEuler<true>, WriteTransform<Vector3, &Transform::SetLocalEulerAngles>},
    {3, true, false, ReadTransform<Vector3, &Transform::LocalScale>,
     WriteTransform<Vector3, &Transform::SetLocalScale>},
    {0, false, false, ReadNothing, WriteNothing},
}};

TweenValue TweenTargets::Slerp(const TweenValue& from, const TweenValue& to, float s) {
    // The ends are returned as they are, so a finished tween lands exactly on its target without
    // rounding.
    if (s == 1.0f)
        return to;
    if (s == 0.0f)
        return from;
    return Codec::Encode(Quaternion::SlerpUnclamped(Codec::Decode<Quaternion>(from),
                                                    Codec::Decode<Quaternion>(to), s));
}

float TweenTargets::Distance(TweenTarget target, const TweenValue& from, const TweenValue& to) {
    const Kind& kind = Of(target);
    if (kind.spherical)
        return Quaternion::Angle(Codec::Decode<Quaternion>(from), Codec::Decode<Quaternion>(to));
    // Straight-line length over the used components: from (0, 0, 0) to (3, 4, 0) the sum is 25 and
    // the result 5. A sequence has no components and gives 0.
    float sum = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kind.components); ++i) {
        const float d = to[i] - from[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

} // namespace engine
