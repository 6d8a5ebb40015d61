#include "app/render/SceneView.h"

#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <string>

namespace app {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

// A camera at the origin looking down +z, 90° wide both ways, seeing from 1 to 100 units: a
// box is left out only when every corner of it lies past one side.
TEST(SceneViewTest, ABoxMayShowUnlessItLiesWhollyPastOneSideOfTheView) {
    SceneView view;
    view.worldToClip =
        Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 100.0f) * Matrix4x4::LookAt({0, 0, 0}, {0, 0, 1});
    const struct {
        std::string name;
        Vector3 min, max;
        bool shows;
    } cases[] = {
        {"ahead", {-1, -1, 9}, {1, 1, 11}, true},
        {"wholly to the right", {12, -1, 9}, {14, 1, 11}, false},
        {"wholly to the left", {-14, -1, 9}, {-12, 1, 11}, false},
        {"wholly above", {-1, 12, 9}, {1, 14, 11}, false},
        {"wholly below", {-1, -14, 9}, {1, -12, 11}, false},
        {"behind the camera", {-1, -1, -11}, {1, 1, -9}, false},
        {"nearer than the near side", {-0.1f, -0.1f, 0.2f}, {0.1f, 0.1f, 0.5f}, false},
        {"past the far side", {-1, -1, 101}, {1, 1, 103}, false},
        {"straddling the right side", {9, -1, 9}, {11, 1, 11}, true},
        {"straddling the far side", {-1, -1, 99}, {1, 1, 101}, true},
        {"round the camera", {-50, -50, -50}, {50, 50, 50}, true},
        // Outside two sides at once but past neither wholly: its middle is in view.
        {"across the view's corner", {-20, -20, 9}, {20, 20, 11}, true},
        // Past the right side at one end and the left side at the other, never past one wholly.
        {"a long bar across the view", {-100, -0.1f, 20}, {100, 0.1f, 20.2f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.MayShow(c.min, c.max), c.shows) << c.name;
        // The same box modelled round its middle and placed there.
        const Vector3 middle = (c.min + c.max) * 0.5f;
        const Matrix4x4 model =
            Matrix4x4::TRS(middle, engine::Quaternion::Identity(), Vector3::One());
        EXPECT_EQ(view.MayShow(model, c.min - middle, c.max - middle), c.shows) << c.name;
    }
}

// The model's turn and scale count: a long thin box aside shows once turned or squeezed into
// the view.
TEST(SceneViewTest, ThePlacementTurnsAndScalesTheBox) {
    SceneView view;
    view.worldToClip =
        Matrix4x4::Perspective(90.0f, 1.0f, 1.0f, 100.0f) * Matrix4x4::LookAt({0, 0, 0}, {0, 0, 1});
    const Vector3 min{25, -0.5f, -0.5f};
    const Vector3 max{27, 0.5f, 0.5f};
    const Vector3 ahead{0, 0, 20};
    using engine::Quaternion;
    const Quaternion straight = Quaternion::Identity();
    const Quaternion turned = Quaternion::FromToRotation(Vector3::Right(), Vector3::Forward());
    EXPECT_FALSE(view.MayShow(Matrix4x4::TRS(ahead, straight, Vector3::One()), min, max));
    EXPECT_TRUE(view.MayShow(Matrix4x4::TRS(ahead, turned, Vector3::One()), min, max));
    EXPECT_TRUE(view.MayShow(Matrix4x4::TRS(ahead, straight, {0.5f, 1, 1}), min, max));
}

} // namespace
} // namespace app
