/*
 * Exercises the chase camera's following, shaking, mode changes and finish by stepping the runtime
 * and measuring distances. Cameras are filled in while inactive and then activated, so they start
 * with their anchors and shake time in place. The display options are shared by the whole process
 * and decide whether a game-wide shake reaches the cameras, so the fixture resets them around each
 * test.
 */
#include "presentation/ChaseCam.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "presentation/DisplayOptions.h"

#include <gtest/gtest.h>

namespace Kel::Utility {
namespace {

class ChaseCamTest : public ::testing::Test {
protected:
    // The constructor body runs after the members are built and the destructor body before they
    // are destroyed, so the runtime exists during both resets.
    ChaseCamTest() { DisplayOptions::Reset(); }
    ~ChaseCamTest() override { DisplayOptions::Reset(); }

    /// A camera set up while inactive, then started, as a scene would have it.
    ChaseCam* MakeCamera(float shakeDuration, int anchors) {
        engine::SceneObject* object = engine::CreateObject("Camera");
        object->SetActive(false);
        object->GetTransform().SetPosition({0, 5, -5});
        auto* cam = object->AddComponent<ChaseCam>();
        cam->shakeDuration = shakeDuration;
        // Anchors stand at x = 10, 20 and so on, so the final position tells which one the camera
        // followed.
        for (int i = 0; i < anchors; ++i) {
            engine::SceneObject* anchor = engine::CreateObject("Anchor " + std::to_string(i));
            anchor->GetTransform().SetPosition({static_cast<float>(10 * (i + 1)), 0, 0});
            cam->moveTo.push_back(&anchor->GetTransform());
        }
        object->SetActive(true);
        return cam;
    }
    void Frames(int count, float seconds = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i)
            runtime.Step(seconds);
    }

    engine::Runtime runtime;
};

TEST_F(ChaseCamTest, WithoutAnchorsItStaysStillThroughFollowShakeAndFinish) {
    // Shaking from the start, then following, then asked to shake and finish: nothing moves.
    ChaseCam* cam = MakeCamera(ChaseCam::ShakeTime, 0);
    const engine::Vector3 start = cam->GetTransform().Position();
    // One second of frames at the default step of 1/60 s.
    Frames(60);
    cam->Shake();
    cam->Finish();
    Frames(10);
    EXPECT_EQ(cam->GetTransform().Position(), start);
    EXPECT_LE(cam->shakeDuration, 0.0f) << "a shake with nothing to shake about still ends";
}

TEST_F(ChaseCamTest, ShakesFirstThenFollowsItsAnchor) {
    ChaseCam* cam = MakeCamera(ChaseCam::ShakeTime, 1);
    Frames(10, 0.04f); // 0.4 s: still shaking, around the anchor
    EXPECT_GT(cam->shakeDuration, 0.0f);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), {10, 0, 0}), 5.0f + 0.71f);
    // Five more seconds, enough for the shake to run out and the camera to settle on the anchor.
    Frames(300);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), {10, 0, 0}), 0.01f);
}

TEST_F(ChaseCamTest, ModesOutsideTheAnchorsAreRefusedAndRotationSlowsFollowing) {
    ChaseCam* cam = MakeCamera(0.0f, 2);
    cam->SetCameraMode(1);
    // With two anchors the valid modes are 0 and 1. Both 2 and -1 are refused and leave the mode
    // at 1.
    cam->SetCameraMode(2);
    cam->SetCameraMode(-1);
    EXPECT_EQ(cam->cameraMode, 1);

    // Changed on purpose after the camera was made: the results below are 4 * 0.5 = 2 and then
    // 0.5, so neither is derived from this 3.
    cam->chaseTime = 3.0f;
    cam->DisableRotation();
    EXPECT_FLOAT_EQ(cam->chaseTime, 2.0f) << "four times the smoothing time it was created with";
    cam->EnableRotation();
    EXPECT_FLOAT_EQ(cam->chaseTime, 0.5f);

    // Ten seconds to settle on the second anchor, which mode 1 selects.
    Frames(600);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), {20, 0, 0}), 0.01f);
    cam->Finish();
    Frames(600);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), {-6, 0, 0}), 0.01f);
}

TEST_F(ChaseCamTest, AShakeStaysWithinItsRadiusOfWhereTheCameraWas) {
    ChaseCam* cam = MakeCamera(0.0f, 1);
    // The camera has to be at rest first; otherwise the distance measured below would include its
    // movement towards the anchor.
    Frames(600);
    const engine::Vector3 rest = cam->GetTransform().Position();
    cam->Shake();
    bool moved = false;
    for (int i = 0; i < 20; ++i) {
        runtime.Step(0.02f);
        const float away = engine::Vector3::Distance(cam->GetTransform().Position(), rest);
        // The small margin allows for rounding in the float distance.
        EXPECT_LE(away, cam->shakeAmount + 1e-4f);
        // Without this flag a camera that ignored the shake would pass the radius check.
        moved = moved || away > 1e-3f;
    }
    EXPECT_TRUE(moved);
    Frames(300);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), rest), 0.01f);
}

TEST_F(ChaseCamTest, TheGamesShakeReachesEveryChaseCameraUnlessMotionIsReduced) {
    ChaseCam* first = MakeCamera(0.0f, 1);
    ChaseCam* second = MakeCamera(0.0f, 1);
    // Lets both cameras run a frame before the shake is sent to them.
    Frames(1);
    // Set directly on the current options, whereas the next test goes through the preference
    // store.
    DisplayOptions::Current().reducedMotion = true;
    ChaseCam::ShakeCameras();
    EXPECT_EQ(first->shakeDuration, 0.0f);
    EXPECT_EQ(second->shakeDuration, 0.0f);
    DisplayOptions::Current().reducedMotion = false;
    ChaseCam::ShakeCameras();
    EXPECT_FLOAT_EQ(first->shakeDuration, ChaseCam::ShakeTime);
    EXPECT_FLOAT_EQ(second->shakeDuration, ChaseCam::ShakeTime);
}

TEST_F(ChaseCamTest, APlayerWhoSavedReducedMotionFeelsNoShakeInAnyLaterRun) {
    ChaseCam* cam = MakeCamera(0.0f, 1);
    Frames(1);
    engine::PreferenceStore& store = runtime.Preferences();
    // Written while the camera is already running: each ShakeCameras call has to follow the value
    // stored at that moment, so turning the option off brings the shake back without a restart.
    store.SetInt(DisplayOptions::ReducedMotionKey, 1);
    ChaseCam::ShakeCameras();
    EXPECT_EQ(cam->shakeDuration, 0.0f);
    store.SetInt(DisplayOptions::ReducedMotionKey, 0);
    ChaseCam::ShakeCameras();
    EXPECT_FLOAT_EQ(cam->shakeDuration, ChaseCam::ShakeTime);
}

} // namespace
} // namespace Kel::Utility
