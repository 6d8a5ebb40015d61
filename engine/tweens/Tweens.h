#pragma once

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tweens/Sequence.h"
#include "engine/tweens/Tween.h"

#include <functional>

namespace engine {

class SceneObject;
class Transform;

/// Makes tweens on the current runtime. Durations are in seconds (a speed in units per
/// second once SetSpeedBased is set). Every tween starts with the default ease and game-time
/// updates, and reads its starting value when it starts, after its delay, not when made.
/// Transform tweens are linked to the transform's object (EndOnDestroy): if it is destroyed
/// first they end without touching it and without completing.
namespace Tweens {

/// Animates whatever `getter` reads and `setter` writes, from its value at the start to `to`.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration);
/// Animates the float `value` itself, written in place on every step with no setter between,
/// from what it holds at the start to `to`. It must outlive the tween: link the tween to the
/// object that holds it, or end the tween first.
Tween To(float& value, float to, float duration);
/// A value that lives only in the tween: `onValue` gets it after every step.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);

/// World position.
Tween Move(Transform& transform, Vector3 to, float duration);
/// Position in the parent's space.
Tween MoveLocal(Transform& transform, Vector3 to, float duration);
/// One axis of the world position; the other two are left to whatever else moves them.
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
/// World rotation, along the shorter arc.
Tween Rotate(Transform& transform, Quaternion to, float duration);
Tween RotateLocal(Transform& transform, Quaternion to, float duration);
/// Euler angles in degrees, each turning the short way from where it is at the start.
Tween RotateEuler(Transform& transform, Vector3 toDegrees, float duration);
Tween RotateLocalEuler(Transform& transform, Vector3 toDegrees, float duration);
/// Local scale.
Tween Scale(Transform& transform, Vector3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);

/// Hops across to `end` (world space): `numJumps` hops of `jumpPower` above the straight
/// line from the start, landing exactly on `end`. Pass Ease::Linear for an even pace.
Tween Jump(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);
/// The same in the parent's space.
Tween JumpLocal(Transform& transform, Vector3 end, float jumpPower, int numJumps, float duration);

/// Swings the local position out by `punch` and back, about `vibrato` swings per second,
/// each smaller, overshooting the start by up to `elasticity` (0..1) times the swing, and
/// ends exactly where it started.
Tween PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);
/// `punch` in Euler degrees, added to the local Euler angles.
Tween PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);

/// An empty sequence to fill with Append, Join, Insert and callbacks.
engine::Sequence Sequence();

/// Ends every tween linked to the object (with `complete`, at their end values first);
/// returns how many.
int Kill(const SceneObject& object, bool complete = false);
int Kill(const Transform& transform, bool complete = false);
/// Ends every tween; returns how many ended, those inside sequences included.
int KillAll(bool complete = false);

} // namespace Tweens

} // namespace engine
