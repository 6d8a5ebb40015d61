#pragma once

#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine::detail {

/// The broadphase box of something that moves, made larger than it along its path so that it
/// needs a new box only every few steps: it reaches as many steps ahead as each of its sides
/// moved since the last fit (along its path, and outwards as it grows; arrows grow in over a
/// good part of their flight), plus a little slack all round. A box that may reach further
/// doubles its reach each time the one before held for all the steps it reached (a steady
/// flight), up to `MaxStepsAhead`, and starts again from `StepsAhead` after a turn.
class LookAheadBox {
public:
    // How many steps of its last move the box reaches ahead.
    static constexpr int StepsAhead = 4;
    static constexpr int MaxStepsAhead = 16;
    // A move longer than this along an axis, in metres, is a teleport: no look-ahead for it.
    static constexpr float TeleportDistance = 3.0f;
    // Metres of room on every side.
    static constexpr float Slack = 0.05f;

    /// Starts with `min`..`max` as both the box and the last fitted bounds.
    void Reset(Vector3 min, Vector3 max) {
        boxMin_ = lastMin_ = min;
        boxMax_ = lastMax_ = max;
        reach_ = StepsAhead;
        held_ = 0;
    }

    /// Takes the thing's bounds now. False when the box still holds them; true when it was
    /// made anew (reaching ahead as the bounds moved since the last fit). With `reachFurther`
    /// the reach grows over a steady path; only for things whose pairs decide nothing by
    /// themselves (triggers: their contacts are exact shape tests), as a larger box pairs
    /// sooner.
    bool Fit(Vector3 min, Vector3 max, bool reachFurther = false) {
        const Vector3 minMove = min - lastMin_;
        const Vector3 maxMove = max - lastMax_;
        lastMin_ = min;
        lastMax_ = max;
        if (Holds(min, max)) {
            ++held_;
            return false;
        }
        reach_ = reachFurther && held_ >= reach_ ? std::min(2 * reach_, MaxStepsAhead) : StepsAhead;
        held_ = 0;
        return Renew(min, max, minMove, maxMove);
    }

    /// As `Fit`, but the move is from `lastMin`..`lastMax` (where a body's own velocity says
    /// it came from), and the bounds kept for the next `Fit` stay as they were.
    bool FitFrom(Vector3 lastMin, Vector3 lastMax, Vector3 min, Vector3 max) {
        return Renew(min, max, min - lastMin, max - lastMax);
    }

    Vector3 Min() const { return boxMin_; }
    Vector3 Max() const { return boxMax_; }
    /// The bounds last fitted (or reset to): where the thing itself was then.
    Vector3 LastMin() const { return lastMin_; }
    Vector3 LastMax() const { return lastMax_; }

private:
    bool Holds(Vector3 min, Vector3 max) const {
        return boxMin_.x <= min.x && boxMin_.y <= min.y && boxMin_.z <= min.z &&
               max.x <= boxMax_.x && max.y <= boxMax_.y && max.z <= boxMax_.z;
    }

    bool Renew(Vector3 min, Vector3 max, Vector3 minMove, Vector3 maxMove) {
        if (Holds(min, max))
            return false;
        if (Jumped(minMove) || Jumped(maxMove)) {
            minMove = Vector3::Zero();
            maxMove = Vector3::Zero();
        }
        // Only the ways it goes.
        minMove = {minMove.x < 0 ? minMove.x : 0, minMove.y < 0 ? minMove.y : 0,
                   minMove.z < 0 ? minMove.z : 0};
        maxMove = {maxMove.x > 0 ? maxMove.x : 0, maxMove.y > 0 ? maxMove.y : 0,
                   maxMove.z > 0 ? maxMove.z : 0};
        const Vector3 slack{Slack, Slack, Slack};
        boxMin_ = min - slack + minMove * static_cast<float>(reach_);
        boxMax_ = max + slack + maxMove * static_cast<float>(reach_);
        return true;
    }

    static bool Jumped(Vector3 v) {
        return (v.x < 0 ? -v.x : v.x) > TeleportDistance ||
               (v.y < 0 ? -v.y : v.y) > TeleportDistance ||
               (v.z < 0 ? -v.z : v.z) > TeleportDistance;
    }

    Vector3 boxMin_;
    Vector3 boxMax_;
    Vector3 lastMin_;
    Vector3 lastMax_;
    int reach_ = StepsAhead; // steps ahead of the box now
    int held_ = 0;           // fits the box has held since it was made
};

} // namespace engine::detail
