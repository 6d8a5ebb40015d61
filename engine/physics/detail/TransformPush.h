#pragma once

namespace engine {
struct Vector3;
} // namespace engine

namespace engine::detail {

class BodyAssembly;
class BoxFitter;
struct BodyEntry;
struct ColliderEntry;
struct ColliderStep;
struct WorldState;

/// Carries what code and tweens did to transforms into the world (moves, turns, scale, new
/// parents, layers), and after a step writes dynamic bodies back to their transforms.
class TransformPush {
public:
    TransformPush(WorldState& state, BodyAssembly& assembly, BoxFitter& boxes)
        : state_(state), assembly_(assembly), boxes_(boxes) {}

    /// `forStep`: right before a step (rather than for queries between steps).
    void PushPlacements(bool forStep);
    void WriteBack();

private:
    void PushBody(BodyEntry& body, bool forStep);
    void PushCollider(ColliderStep& collider);
    /// Sizes a trigger's shape for a new world scale while it stays in the world.
    void Resize(ColliderEntry& trigger, ColliderStep& step, Vector3 scale);
    void LayerChanged(ColliderEntry& collider, ColliderStep& step);

    WorldState& state_;
    BodyAssembly& assembly_;
    BoxFitter& boxes_;
};

} // namespace engine::detail
