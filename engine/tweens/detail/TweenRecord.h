#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenValueCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class SceneObject;
class Transform;

/// What a tween writes to. TweenTargets holds what each kind reads, writes and how it
/// interpolates, in this order.
enum class TweenTarget : std::uint8_t {
    Float,
    Vector2,
    Vector3,
    Color,
    FloatVariable, // a float written in place, with no setter between
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    PositionZ,
    Rotation,
    LocalRotation,
    EulerAngles,
    LocalEulerAngles,
    LocalScale,
    Sequence, // drives other tweens instead of a value
};

/// How the eased progress becomes a value.
enum class TweenShape : std::uint8_t {
    Lerp,  // from + (to - from) * s, component by component
    Slerp, // quaternions along the shorter arc
    Jump,  // straight across, with hops of `power` on y
    Punch, // from + to * a decaying swing; `count` is the vibrato, `power` the elasticity
};

enum class TweenState : std::uint8_t {
    Free,   // slot unused
    Active, // running, waiting in its delay, or paused
    Ending, // its OnComplete is running
    Dead,   // ended; the slot is released once no callback is running
};

// A float's setter lies with its values (TweenFloatValues).
using TweenSetter = std::variant<std::monostate, std::function<void(Vector2)>,
                                 std::function<void(Vector3)>, std::function<void(Color)>>;
using TweenGetter = std::variant<std::monostate, std::function<float()>, std::function<Vector2()>,
                                 std::function<Vector3()>, std::function<Color()>>;

/// One item on a sequence's timeline: a tween, or a callback when `tween` is empty.
struct TweenSequenceEntry {
    float at = 0;
    Tween tween;
    std::function<void()> callback;
};

/// What a tween keeps apart from its record: its handle, life and timing settings,
/// callbacks, its starting value's getter and a sequence's timeline. It stays with the
/// tween's slot while the record moves, and a step inside a loop never reads it (but for
/// an OnStep).
struct TweenExtras {
    std::uint32_t serial = 0;
    std::uint32_t slot = 0;
    TweenState state = TweenState::Free;
    TweenUpdate update = TweenUpdate::GameTime;
    TweenLink link = TweenLink::EndOnDestroy;
    bool speedBased = false;
    bool nested = false;   // driven by a sequence
    bool advanced = false; // some time has been spent on it (its delay included)
    bool done = false;     // inside a sequence: reached its end in this pass
    std::uint8_t replacedCallbacks = 0;
    int loops = 1; // -1: forever
    float delay = 0;
    float delayElapsed = 0;
    std::uint64_t linkId = 0; // its tie in the runtime's object links
    Tween parent;             // the sequence that drives it
    std::function<void()> onStep;
    std::function<void()> onComplete;
    std::function<void()> onKill;
    TweenGetter getter;
    Quaternion startRotation = Quaternion::Identity();
    float lastTime = -1; // inside a sequence: its local time when last driven, -1 before that
    // Sequences only.
    std::vector<TweenSequenceEntry> entries;
    float lastAddedAt = 0;
    float timelinePosition = -1; // where the children were last driven to; -1 before the start
};

/// A tween's state and timing: the start of the line a step reads.
struct TweenRecordTiming {
    static constexpr std::uint8_t NoLane = 0xff;
    static constexpr std::uint8_t StepCallback = 1, CompleteCallback = 2, KillCallback = 4;
    static constexpr int MaxCount = 0xffff;

    std::uint8_t lane = NoLane; // the update kind that advances it; NoLane: none
    bool paused : 1 = false;
    bool started : 1 = false;
    bool linked : 1 = false;
    bool checkLink : 1 = false; // linked, and the tie is not already covered by its transform
    bool hasStep : 1 = false;   // onStep is set; saves reading it on every update
    bool plain : 1 = false;     // started, and a value through a setter: the shortest step
    TweenTarget target = TweenTarget::Float; // set once, by the record's constructor
    TweenShape shape = TweenShape::Lerp;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    std::uint16_t count = 1; // hops of a jump, vibrato of a punch (up to MaxCount)
    int completedLoops = 0;
    float duration = 0; // one loop, seconds; before a speed-based tween starts, its speed
    float position = 0; // seconds into the current loop
    float power = 0;    // a jump's height, a punch's elasticity
};

/// A custom float tween's values and setter, beside its timing.
struct TweenFloatValues {
    float from = 0;
    float to = 0;
    std::function<void(float)> set;
};

/// A float variable's values and where it lies.
struct TweenVariableValues {
    float* value = nullptr;
    float from = 0;
    float to = 0;
};

/// The values of every other tween, and the transform it writes to if any.
struct TweenOtherValues {
    Ref<Transform> transform;
    TweenValue from{};
    TweenValue to{};
};

/// A tween as the manager keeps it, two cache lines: the first is all that a step of a
/// float or transform tween reads (its state, timing, values, and setter or transform);
/// the second holds a vector or colour setter, the tie and its extras. The factories in
/// Tweens fill in the description (target, shape, values, duration, setter or transform);
/// the manager owns the rest. Records lie packed in the order their update kind advances
/// them.
struct alignas(64) TweenRecord : TweenRecordTiming {
    TweenRecord() { new (&floats) TweenFloatValues(); }
    explicit TweenRecord(TweenTarget kind) {
        target = kind;
        ConstructValues();
    }
    TweenRecord(TweenRecord&& other) noexcept
        : TweenRecordTiming(other), setter(std::move(other.setter)), linkedTo(other.linkedTo),
          extras(other.extras), overshoot(other.overshoot) {
        MoveValuesFrom(other);
    }
    TweenRecord& operator=(TweenRecord&& other) noexcept {
        if (this != &other) {
            DestroyValues();
            TweenRecordTiming::operator=(other);
            setter = std::move(other.setter);
            linkedTo = other.linkedTo;
            extras = other.extras;
            overshoot = other.overshoot;
            MoveValuesFrom(other);
        }
        return *this;
    }
    ~TweenRecord() { DestroyValues(); }

    /// Which of the value layouts the record holds: `floats`, `variable` or `others`.
    bool HoldsFloat() const { return target == TweenTarget::Float; }
    bool HoldsVariable() const { return target == TweenTarget::FloatVariable; }

    TweenValue From() const {
        if (HoldsFloat())
            return TweenValueCodec::Encode(floats.from);
        return HoldsVariable() ? TweenValueCodec::Encode(variable.from) : others.from;
    }
    TweenValue To() const {
        if (HoldsFloat())
            return TweenValueCodec::Encode(floats.to);
        return HoldsVariable() ? TweenValueCodec::Encode(variable.to) : others.to;
    }
    void SetFrom(const TweenValue& value) {
        if (HoldsFloat())
            floats.from = value[0];
        else if (HoldsVariable())
            variable.from = value[0];
        else
            others.from = value;
    }
    void SetTo(const TweenValue& value) {
        if (HoldsFloat())
            floats.to = value[0];
        else if (HoldsVariable())
            variable.to = value[0];
        else
            others.to = value;
    }
    union {
        TweenFloatValues floats;      // target Float
        TweenVariableValues variable; // target FloatVariable
        TweenOtherValues others;      // every other target
    };

    // Second line.
    TweenSetter setter; // a custom vector or colour tween's; a float's lies with its values
    Ref<SceneObject> linkedTo;
    TweenExtras* extras = nullptr;      // its slot's; set when it is added, none for a free record
    float overshoot = DefaultOvershoot; // read only by the Back curves

private:
    void ConstructValues() {
        if (HoldsFloat())
            new (&floats) TweenFloatValues();
        else if (HoldsVariable())
            new (&variable) TweenVariableValues();
        else
            new (&others) TweenOtherValues();
    }
    void MoveValuesFrom(TweenRecord& other) {
        if (HoldsFloat())
            new (&floats) TweenFloatValues(std::move(other.floats));
        else if (HoldsVariable())
            new (&variable) TweenVariableValues(other.variable);
        else
            new (&others) TweenOtherValues(other.others);
    }
    // The other two layouts hold nothing that needs ending.
    void DestroyValues() {
        if (HoldsFloat())
            floats.~TweenFloatValues();
    }
};

// Checked here, as the compiler may lay out a record with a base class as it likes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TweenRecord, floats) + sizeof(TweenFloatValues) <= 64 &&
                  offsetof(TweenRecord, variable) + sizeof(TweenVariableValues) <= 64 &&
                  offsetof(TweenRecord, others) + sizeof(TweenOtherValues) <= 64 &&
                  offsetof(TweenRecord, setter) == 64 && sizeof(TweenRecord) == 128,
              "a float or transform tween's step reads the first line of its record alone");
#pragma GCC diagnostic pop

} // namespace engine
