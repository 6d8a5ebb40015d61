#pragma once

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;
struct ColliderStep;
struct WorldState;

/// Keeps the broadphase boxes of what moves: colliders and kinematic bodies moved by code get
/// boxes that reach ahead along their path (a `LookAheadBox`), dynamic bodies ones that hold
/// where they are and where the step takes them.
class BoxFitter {
public:
    explicit BoxFitter(WorldState& state) : state_(state) {}

    /// After code moved the collider (its own Bullet object, or a lazy one's placement).
    void MoveProxy(ColliderEntry& collider, ColliderStep& step);
    /// After code moved a kinematic body (or a solid of one).
    void MoveProxy(BodyEntry& body);
    /// The box of a body the simulation moves: where it is and where this step takes it.
    void FitMovingBody(BodyEntry& body);

private:
    WorldState& state_;
};

} // namespace engine::detail
