#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <vector>

namespace engine {
class SkinnedMeshRenderer;
class Transform;
} // namespace engine
namespace Kel::Managers {
class PoolingManager;
}
namespace Kel::Managers::Pool {
class EffectSound;
}

namespace Kel::Bowline {

class ArrowController;

/// The arrow rain's emitter: a salvo slides it to its firing place, pulses its bow, fires a
/// grid of arrows (lineArrowCount lines of one arrow per landing point, each line
/// lineDistanceZ further down the field and its flight a little shorter) and slides it back.
/// It fires its first salvo when it is first switched on; every tween of a salvo ends with
/// its object.
class ArrowRainController : public engine::Component {
public:
    /// The body that moves and pulses.
    engine::Ref<engine::Transform> salvoParent;
    engine::Ref<engine::Transform> salvoStartPoint;
    engine::Ref<engine::Transform> salvoShotPoint;
    /// The arrows shown loaded; the salvo starts from its position.
    engine::Ref<engine::Transform> arrowsParent;
    /// The landing points of one line, one per column; children of cloumnParent.
    std::vector<engine::Ref<engine::Transform>> cloumnShotPositions;
    /// Moved forward line by line.
    engine::Ref<engine::Transform> cloumnParent;
    float lineArrowCount = 5.0f;
    float lineDistanceZ = 5.0f;
    /// The emitter's bow; blend shape 0 is its draw.
    engine::Ref<engine::SkinnedMeshRenderer> targetSkinnedMeshRenderer;
    float arrowDamage = 2.0f;
    engine::Ref<Managers::PoolingManager> poolingManager;
    /// cloumnParent's world position when the emitter starts.
    engine::Vector3 cloumntStartPoint;
    /// The arrow fired last.
    engine::Ref<ArrowController> arrow;
    /// Played as a salvo leaves.
    engine::Ref<Managers::Pool::EffectSound> shotSound;

    /// One salvo.
    void ShotAction();
    void UpdateDamageValue(float newDamage) { arrowDamage = newDamage; }
    /// Fires one arrow from `shotStartPosition` to `shotPosition`, its flight `shotTimeAppend`
    /// seconds longer (negative: shorter) than an arrow's own.
    void ArrowShot(engine::Vector3 shotStartPosition, engine::Vector3 shotPosition,
                   float shotTimeAppend);
    /// The firing pulse of the bow and the body.
    void ShotAnim();

protected:
    void OnStart() override;

private:
    /// The emitter has reached its firing place.
    void Fire();

    engine::Tween slideTween_;
    engine::Tween releaseTween_;
    engine::Tween drawTween_;
    engine::Tween pulseTween_;
};

} // namespace Kel::Bowline
