/*
 * Moves the camera part of the way towards its target each physics step, then aims it.
 */
#include "presentation/CameraController.h"

#include "engine/math/Mathf.h"

void CameraController::OnPhysicsStep() {
    if (!target)
        return;
    engine::Transform& transform = GetTransform();
    const engine::Vector3 position = transform.Position();
    const engine::Vector3 wanted = target->Position() + offset;
    // At 0.125 a gap of 8 shrinks to 7, then to 6.125.
    transform.SetPosition(position + (wanted - position) * engine::math::Clamp01(smoothSpeed));
    transform.LookAt(target->Position());
}
