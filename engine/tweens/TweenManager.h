#pragma once

namespace engine {

class SceneObject;

/// When a tween advances: with game time each frame, in each physics step, or with real
/// time each frame (unaffected by the time scale).
enum class TweenUpdate { GameTime, Physics, RealTime };

/// Runs every tween of one runtime.
class TweenManager {
public:
    /// Advances the tweens of one update kind by `delta` seconds.
    void Advance(TweenUpdate update, float delta);
    void ObjectDeactivated(const SceneObject& object);
    void ObjectDestroyed(const SceneObject& object);
};

} // namespace engine
