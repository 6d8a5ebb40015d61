#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace Kel::Utility {

/// Follows one of several anchors with critically damped smoothing, looks at a target
/// (optionally rolling towards a reference's up) and can shake for a moment. Without anchors
/// it stays where it is: following, shaking and finishing all need a current anchor.
class ChaseCam : public engine::Component {
public:
    /// The time a shake lasts, and its radius when nothing was changed.
    static constexpr float ShakeTime = 0.5f;

    engine::Ref<engine::Transform> lookAt;
    std::vector<engine::Ref<engine::Transform>> moveTo;
    engine::Ref<engine::Transform> rollTo;
    float chaseTime = 0.5f;
    float shakeDuration = 0.5f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 shakeMoveTo{};
    engine::Vector3 mVelocity{};
    engine::Vector3 mRollVelocity{};
    int cameraMode = 0;
    float chaseTimeReserve = 0.5f;

    void DisableRotation();
    void EnableRotation();
    /// Sends the current anchor off to the side.
    void Finish();
    void Shake();
    /// Ignored unless `cMode` names an anchor.
    void SetCameraMode(int cMode);

    /// Shakes every chase camera in the loaded scenes, for the moments a player should feel
    /// (a blast, a fallen archer); nothing moves while reduced motion is asked for.
    static void ShakeCameras();

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    /// The current anchor, or nullptr when there is none (or it is destroyed).
    engine::Transform* CurrentAnchor() const;
    /// A world point in the frame the camera's local position is given in.
    engine::Vector3 InLocalFrame(engine::Vector3 world) const;

    // Its own numbers, so a shake never changes what the game's shared generator deals next.
    engine::Random random_;
};

} // namespace Kel::Utility
