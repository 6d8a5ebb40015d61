/*
 * Checks how a camera maps world points to pixels and pixels back to rays, what it does with bad
 * sizes and lens values, and which camera counts as the main one. The fixture holds a runtime and
 * builds cameras at fixed placements. Most mapping tests place points along the camera's own axes,
 * so the expected pixel follows from the placement. The tests for bad input open a log capture
 * before the bad calls and count the errors it collected.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

constexpr float PixelTolerance = 0.01f;
// Taller than wide, so a mix-up of width and height would show: the centre is at (540, 960).
const Vector2 Screen{1080, 1920};

struct Placement {
    const char* name;
    Vector3 position;
    Vector3 eulerDegrees;
};

// The game's view down the field, and turns that would show a mirrored or rolled view.
const Placement Placements[] = {
    {"looking along +z", {0, 0, 0}, {0, 0, 0}},
    {"down the field", {0, 12, -10}, {35, 0, 0}},
    {"turned and rolled", {3, -2, 7}, {-20, 130, 25}},
    {"looking back", {0, 1, 5}, {0, 180, 0}},
};

class CameraTest : public ::testing::Test {
protected:
    Camera* MakeCamera(const Placement& placement) {
        SceneObject* object = CreateObject(placement.name);
        object->GetTransform().SetPosition(placement.position);
        object->GetTransform().SetEulerAngles(placement.eulerDegrees);
        return object->AddComponent<Camera>();
    }

    // GoogleTest builds a new fixture for each test, so each has its own runtime; the main-camera
    // test relies on finding no camera at first.
    Runtime runtime;
};

TEST_F(CameraTest, ScreenDirectionsFollowTheCamerasOwnAxes) {
    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        Camera* camera = MakeCamera(placement);
        const Transform& t = camera->GetTransform();
        const Vector3 ahead = t.Position() + t.Forward() * 10.0f;

        const Vector3 centre = camera->WorldToScreen(ahead, Screen);
        EXPECT_NEAR(centre.x, Screen.x / 2, PixelTolerance);
        EXPECT_NEAR(centre.y, Screen.y / 2, PixelTolerance);
        // The third component is the distance along the forward axis in world units, not a depth
        // from 0 to 1.
        EXPECT_NEAR(centre.z, 10.0f, 1e-3f);

        const Vector3 right = camera->WorldToScreen(ahead + t.Right(), Screen);
        EXPECT_GT(right.x, centre.x + 1);
        EXPECT_NEAR(right.y, centre.y, PixelTolerance);

        const Vector3 above = camera->WorldToScreen(ahead + t.Up(), Screen);
        EXPECT_LT(above.y, centre.y - 1) << "pixels count down from the top";
        EXPECT_NEAR(above.x, centre.x, PixelTolerance);

        EXPECT_LT(camera->WorldToScreen(t.Position() - t.Forward(), Screen).z, 0.0f)
            << "behind the camera";
    }
}

TEST_F(CameraTest, ProjectionMatchesTheFieldOfView) {
    Camera* camera = MakeCamera(Placements[0]);
    camera->SetFieldOfView(90); // the screen's half-height is as far out as the point ahead
    const Vector2 wide{200, 100};
    // At depth 1 the view reaches 1 unit up and 2 units sideways. The point is halfway to the
    // right edge, 100 + 0.5 * 100 = 150, and right at the top, row 0.
    const Vector3 corner = camera->WorldToScreen({1, 1, 1}, wide);
    EXPECT_NEAR(corner.x, 150.0f, PixelTolerance); // half-width is 2 at aspect 2
    EXPECT_NEAR(corner.y, 0.0f, PixelTolerance);   // the top edge
    EXPECT_NEAR(corner.z, 1.0f, 1e-5f);
}

TEST_F(CameraTest, RayThroughAPixelPassesThroughWhatShowsThere) {
    for (const Placement& placement : Placements) {
        SCOPED_TRACE(placement.name);
        Camera* camera = MakeCamera(placement);
        const Transform& t = camera->GetTransform();
        // With the default field of view of 60 degrees, the view at 20 units reaches about 11.5
        // units up and 6.5 sideways, so this point is off centre on both axes yet still on screen.
        const Vector3 target =
            t.Position() + t.Forward() * 20.0f + t.Right() * 4.0f - t.Up() * 7.0f;
        const Vector3 pixel = camera->WorldToScreen(target, Screen);
        const Camera::Ray ray = camera->ScreenToRay({pixel.x, pixel.y}, Screen);
        EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
        const Vector3 toTarget = target - ray.origin;
        // The dot product is a distance along the ray because the direction has unit length. The
        // point at that distance is the nearest one to the target, so a tiny gap means the ray
        // passes through it.
        const Vector3 closest = ray.GetPoint(Vector3::Dot(toTarget, ray.direction));
        EXPECT_LT(Vector3::Distance(closest, target), 1e-3f);
        EXPECT_NEAR(Vector3::Dot(ray.origin - t.Position(), t.Forward()), camera->NearClip(), 1e-4f)
            << "the ray starts on the near plane";

        const Camera::Ray centre = camera->ScreenToRay({Screen.x / 2, Screen.y / 2}, Screen);
        EXPECT_TRUE(Vector3::ApproxEqual(centre.direction, t.Forward(), 1e-5f));
    }
}

TEST_F(CameraTest, MatricesMapTheSameWayAsTheScreenCalls) {
    Camera* camera = MakeCamera(Placements[2]);
    const Vector3 world{1, 2, 20};
    const Vector3 ndc =
        (camera->ProjectionMatrix(Screen.x / Screen.y) * camera->ViewMatrix()).MultiplyPoint(world);
    const Vector3 pixel = camera->WorldToScreen(world, Screen);
    // Turns the range -1 to 1 into pixels. An x of 0 gives 540; y is flipped, so 1 gives row 0 and
    // -1 gives 1920.
    EXPECT_NEAR(pixel.x, (ndc.x + 1) * 0.5f * Screen.x, PixelTolerance);
    EXPECT_NEAR(pixel.y, (1 - ndc.y) * 0.5f * Screen.y, PixelTolerance);
}

TEST_F(CameraTest, FacesTowardsTheCameraRunClockwiseOnScreen) {
    Camera* camera = MakeCamera(Placements[1]);
    const Vector3 eye = camera->GetTransform().Position();
    const auto box = Mesh::Box({2, 2, 2});
    const auto& p = box->Positions();
    const auto& index = box->Indices();
    int facing = 0;
    for (std::size_t i = 0; i < index.size(); i += 3) {
        const Vector3 a = p[index[i]], b = p[index[i + 1]], c = p[index[i + 2]];
        const Vector3 normal = box->Normals()[index[i]];
        // Triangles turned away from the eye run the other way on screen, so they are left out.
        if (Vector3::Dot(normal, eye - a) <= 0.0f)
            continue;
        ++facing;
        const Vector3 sa = camera->WorldToScreen(a, Screen), sb = camera->WorldToScreen(b, Screen),
                      sc = camera->WorldToScreen(c, Screen);
        // With y growing downwards a positive cross product turns clockwise.
        const float turn = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
        EXPECT_GT(turn, 0.0f) << "triangle " << i / 3;
    }
    // The eye is at (0, 12, -10) and the box reaches 1 unit from the origin, so its sides, back
    // and bottom face away. The count also stops the test from passing with no triangle checked.
    EXPECT_EQ(facing, 4); // the top and the front of the box, two triangles each
}

TEST_F(CameraTest, BadScreenSizeIsReported) {
    Camera* camera = MakeCamera(Placements[0]);
    LogCapture log;
    EXPECT_EQ(camera->WorldToScreen({0, 0, 5}, {0, 100}), Vector3::Zero());
    camera->ScreenToRay({1, 1}, {100, -1});
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(CameraTest, BadLensSettingsAreRefused) {
    Camera* camera = MakeCamera(Placements[0]);
    LogCapture log;
    camera->SetFieldOfView(180);
    camera->SetFieldOfView(0);
    camera->SetClipPlanes(0, 10);
    camera->SetClipPlanes(5, 5);
    camera->SetAspect(-1);
    EXPECT_EQ(log.Errors().size(), 5u);
    // Nothing here has set a valid lens value, so these are the defaults, which must survive the
    // five refusals.
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_EQ(camera->NearClip(), 0.3f);
    EXPECT_EQ(camera->FarClip(), 1000.0f);
}

TEST_F(CameraTest, MainIsTheFirstLiveTaggedCameraElseTheFirstLiveOne) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* first = MakeCamera(Placements[0]);
    Camera* second = MakeCamera(Placements[1]);
    Camera* third = MakeCamera(Placements[2]);
    EXPECT_EQ(Camera::Main(), first);

    // Tagged in the reverse of creation order, to show that the order of tagging does not decide.
    third->Owner().SetTag("MainCamera");
    second->Owner().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), second); // the earlier of the tagged ones to go live

    second->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), third);
    // Deactivating the object takes its camera out just as disabling the component did. With no
    // tagged camera live, the untagged one is chosen again.
    third->Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), first);
    DestroyNow(&first->Owner());
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
} // namespace engine
