/*
 * Each late frame either shakes the camera about its current anchor or eases it towards that
 * anchor and aims it, not both. The anchor is the moveTo entry chosen by cameraMode and may be
 * absent. Shake() stores the camera's offset from the anchor, and the shake branch adds it back
 * every frame until shakeDuration has run out.
 */
#include "presentation/ChaseCam.h"

#include "engine/math/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "presentation/DisplayOptions.h"

namespace Kel::Utility {

void ChaseCam::OnCreate() {
    // Both rotation calls derive chaseTime from this saved value, so it has to be taken before
    // either runs.
    chaseTimeReserve = chaseTime;
}

engine::Transform* ChaseCam::CurrentAnchor() const {
    if (cameraMode < 0 || cameraMode >= static_cast<int>(moveTo.size()))
        return nullptr;
    return moveTo[static_cast<std::size_t>(cameraMode)].Get();
}

engine::Vector3 ChaseCam::InLocalFrame(engine::Vector3 world) const {
    const engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

void ChaseCam::OnLateFrame() {
    engine::Transform& transform = GetTransform();
    const float delta = engine::Runtime::Current().GetTime().Delta();
    engine::Transform* anchor = CurrentAnchor();
    if (shakeDuration > 0.0f) {
        // Nothing to shake about without an anchor; the shake still runs out.
        if (anchor)
            transform.SetLocalPosition(shakeMoveTo + InLocalFrame(anchor->Position()) +
                                       random_.InsideUnitSphere() * shakeAmount);
        // With a decreaseFactor of 2, a shake of 0.5 s is over after 0.25 s.
        shakeDuration -= delta * decreaseFactor;
        return;
    }
    if (anchor)
        transform.SetPosition(engine::Vector3::SmoothDamp(transform.Position(), anchor->Position(),
                                                          mVelocity, chaseTime, delta));
    if (!lookAt)
        return;
    if (rollTo) {
        // Smooths the up vector with a velocity of its own, so that it does not disturb the
        // damping of the position.
        const engine::Vector3 up = engine::Vector3::SmoothDamp(transform.Up(), rollTo->Up(),
                                                               mRollVelocity, chaseTime, delta);
        transform.LookAt(lookAt->Position(), up);
    } else {
        transform.LookAt(lookAt->Position());
    }
}

void ChaseCam::DisableRotation() {
    // Scales the saved time, not the current one, so repeated calls do not add up: 0.5 gives 2.0
    // every time.
    chaseTime = chaseTimeReserve * 4.0f;
}

void ChaseCam::EnableRotation() {
    chaseTime = chaseTimeReserve;
}

void ChaseCam::Finish() {
    if (engine::Transform* anchor = CurrentAnchor())
        anchor->SetLocalPosition({-6.0f, 0.0f, 0.0f});
}

void ChaseCam::Shake() {
    engine::Transform* anchor = CurrentAnchor();
    if (!anchor)
        return;
    // Measured in the local frame, because the shake branch writes a local position. A camera at
    // (1, 2, 0) with its anchor at (0, 2, 0) stores (1, 0, 0) and so shakes about the place where
    // it stood.
    shakeMoveTo = GetTransform().LocalPosition() - InLocalFrame(anchor->Position());
    shakeDuration = ShakeTime;
}

void ChaseCam::SetCameraMode(int cMode) {
    if (cMode >= 0 && cMode < static_cast<int>(moveTo.size()))
        cameraMode = cMode;
}

} // namespace Kel::Utility

namespace Kel::Utility {

void ChaseCam::ShakeCameras() {
    if (DisplayOptions::MotionReduced())
        return;
    for (ChaseCam* cam : engine::Runtime::Current().Scenes().FindAll<ChaseCam>())
        cam->Shake();
}

} // namespace Kel::Utility
