/*
 * Steps a camera through physics frames and checks that it moves a set fraction of the way to
 * target plus offset, then turns to face the target. The target is left unset at first to show
 * that the camera then stays put.
 */
#include "presentation/CameraController.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraControllerTest, ClosesAFractionOfTheGapPerPhysicsStepAndLooksAtTheTarget) {
    engine::Runtime runtime;
    engine::SceneObject* target = engine::CreateObject("Target");
    target->GetTransform().SetPosition({0, 0, 10});
    auto* controller = engine::CreateObject("Camera")->AddComponent<CameraController>();
    controller->offset = {0, 2, -4};
    controller->smoothSpeed = 0.5f;
    runtime.Step(0.02f); // no target: nothing moves
    EXPECT_EQ(controller->GetTransform().Position(), engine::Vector3::Zero());

    controller->target = &target->GetTransform();
    runtime.Step(0.02f); // one physics step: half way to (0, 2, 6)
    EXPECT_TRUE(engine::Vector3::ApproxEqual(controller->GetTransform().Position(), {0, 1, 3}));
    // Measured from the position after the move: (0, 0, 10) - (0, 1, 3) = (0, -1, 7), normalised.
    const engine::Vector3 toTarget =
        (target->GetTransform().Position() - controller->GetTransform().Position()).Normalized();
    EXPECT_TRUE(engine::Vector3::ApproxEqual(controller->GetTransform().Forward(), toTarget));

    // Unclamped, a factor of 7 would carry the camera far past the goal, from (0, 1, 3) to (0, 8,
    // 24).
    controller->smoothSpeed = 7.0f; // clamped to 1: there in one step
    runtime.Step(0.02f);
    EXPECT_TRUE(engine::Vector3::ApproxEqual(controller->GetTransform().Position(), {0, 2, 6}));
}

} // namespace
