#pragma once

#include "engine/tweens/detail/TweenRecord.h"
#include "engine/tweens/detail/TweenValueCodec.h"

#include <array>
#include <cstddef>
#include <functional>
#include <variant>

namespace engine {

class Transform;

/// The one table of what a tween can write to: for each TweenTarget, how many numbers it
/// animates, whether it lives on a transform, how it interpolates, and how its value is read
/// at the start and written on every step.
class TweenTargets {
public:
    struct Kind {
        int components;   // numbers of the TweenValue in use
        bool onTransform; // reads and writes the tween's transform
        bool spherical;   // a rotation: interpolates along the shorter arc
        /// Reads the starting value into `from` (a custom tween without a getter keeps the
        /// one it was given). `transform` is the tween's, live, for kinds on a transform.
        /// May throw from a getter.
        void (*read)(TweenRecord& record, const Transform* transform);
        /// Writes `value`; `transform` as for `read`. May throw from a setter.
        void (*write)(TweenRecord& record, Transform* transform, const TweenValue& value);
    };

    static constexpr std::size_t KindCount = static_cast<std::size_t>(TweenTarget::Sequence) + 1;

    static const Kind& Of(TweenTarget target) { return kinds_[static_cast<std::size_t>(target)]; }

    /// The value at `s` of the way from `from` to `to` (s may leave 0..1 for overshooting
    /// eases). Inline: every step of a running tween comes through here.
    static TweenValue Interpolate(TweenTarget target, const TweenValue& from, const TweenValue& to,
                                  float s) {
        return Of(target).spherical ? Slerp(from, to, s) : Lerp(from, to, s);
    }
    /// Number by number, as every kind but the rotations interpolates.
    static TweenValue Lerp(const TweenValue& from, const TweenValue& to, float s) {
        if (s == 1.0f)
            return to;
        if (s == 0.0f)
            return from;
        TweenValue value;
        for (std::size_t i = 0; i < value.size(); ++i)
            value[i] = from[i] + (to[i] - from[i]) * s;
        return value;
    }
    /// Hands `value` to the setter of a kind up to FloatVariable, as its `write` does. Inline: most
    /// running tweens write through here on every update. May throw from the setter.
    static void WritePlain(TweenRecord& record, const TweenValue& value) {
        using Codec = TweenValueCodec;
        switch (record.target) {
        case TweenTarget::Float:
            record.floats.set(value[0]);
            return;
        case TweenTarget::Vector2:
            (*std::get_if<std::function<void(Vector2)>>(&record.setter))(
                Codec::Decode<Vector2>(value));
            return;
        case TweenTarget::Vector3:
            (*std::get_if<std::function<void(Vector3)>>(&record.setter))(
                Codec::Decode<Vector3>(value));
            return;
        case TweenTarget::Color:
            (*std::get_if<std::function<void(Color)>>(&record.setter))(Codec::Decode<Color>(value));
            return;
        case TweenTarget::FloatVariable:
            *record.variable.value = value[0];
            return;
        default:
            return;
        }
    }
    /// How far apart two values are: units, or degrees for rotations.
    static float Distance(TweenTarget target, const TweenValue& from, const TweenValue& to);

private:
    static TweenValue Slerp(const TweenValue& from, const TweenValue& to, float s);

    static const std::array<Kind, KindCount> kinds_;
};

} // namespace engine
