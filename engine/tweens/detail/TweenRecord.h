#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenValueCodec.h"

#include <cstdint>
#include <functional>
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

using TweenSetter =
    std::variant<std::monostate, std::function<void(float)>, std::function<void(Vector2)>,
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

/// The part of a tween a step reads, two cache lines: the first holds its timing and
/// values, the second what it writes to, what it is tied to and its extras. The factories
/// in Tweens fill in the description (target, shape, values, duration, setter or
/// transform); the manager owns the rest. Records lie packed in the order their update
/// kind advances them.
struct alignas(64) TweenRecord {
    static constexpr std::uint8_t NoLane = 0xff;
    static constexpr std::uint8_t StepCallback = 1, CompleteCallback = 2, KillCallback = 4;

    // First line.
    std::uint8_t lane = NoLane; // the update kind that advances it; NoLane: none
    bool paused : 1 = false;
    bool started : 1 = false;
    bool linked : 1 = false;
    bool checkLink : 1 = false; // linked, and the tie is not already covered by its transform
    bool hasStep : 1 = false;   // onStep is set; saves reading it on every update
    bool plain : 1 = false;     // started, and a value through a setter: the shortest step
    TweenTarget target = TweenTarget::Float;
    TweenShape shape = TweenShape::Lerp;
    Ease ease = DefaultEase;
    LoopType loopType = LoopType::Restart;
    int completedLoops = 0;
    int count = 1;
    float duration = 0; // one loop, seconds; before a speed-based tween starts, its speed
    float position = 0; // seconds into the current loop
    float overshoot = DefaultOvershoot;
    float power = 0;
    TweenValue from{};
    TweenValue to{};

    // Second line.
    TweenSetter setter;
    Ref<Transform> transform;
    Ref<SceneObject> linkedTo;
    TweenExtras* extras = nullptr; // its slot's; set when it is added, none for a free record
};

static_assert(sizeof(TweenRecord) <= 128, "a step reads one record of two cache lines");

} // namespace engine
