/*
 * Turns an object through simulated frames and measures the angle between its local rotation and
 * the expected one. The fixture runs a frame of zero length first, so the component has started
 * before a test begins to measure. The tests then vary the time scale, the starting rotation and
 * the axes.
 */
#include "presentation/SimpleRotator.h"

#include "engine/math/Quaternion.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

namespace Kel::Utility {
namespace {

class SimpleRotatorTest : public ::testing::Test {
protected:
    SimpleRotatorTest() {
        rotator = engine::CreateObject("Spinner")->AddComponent<SimpleRotator>();
        runtime.Step(0.0f); // first frame: the rotator starts without turning
    }

    void Step(float seconds, int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(seconds);
    }
    /// Degrees between the object's local rotation and `expected`.
    float OffBy(engine::Quaternion expected) const {
        return engine::Quaternion::Angle(rotator->GetTransform().LocalRotation(), expected);
    }

    engine::Runtime runtime;
    SimpleRotator* rotator = nullptr;
};

TEST_F(SimpleRotatorTest, TurnsAtItsSpeedInGameTime) {
    const struct {
        float timeScale;
        float expectedDegrees; // after 1 s of real time
    } cases[] = {{1.0f, 90.0f}, {0.5f, 45.0f}, {0.0f, 0.0f}, {2.0f, 180.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale);
        // The cases share one rotator, so without this reset their turns would add up.
        rotator->GetTransform().SetLocalRotation(engine::Quaternion::Identity());
        rotator->rotationSpeed = {0.0f, 90.0f, 0.0f};
        runtime.GetTime().SetTimeScale(c.timeScale);
        Step(0.1f, 10);
        // Ten frames of 0.1 s make one real second: 90 degrees per second at time scale 0.5 gives
        // 45 degrees.
        EXPECT_LT(OffBy(engine::Quaternion::Euler(0.0f, c.expectedDegrees, 0.0f)), 0.05f);
    }
}

TEST_F(SimpleRotatorTest, TurnsAboutItsOwnAxes) {
    const engine::Quaternion pitched = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    rotator->GetTransform().SetLocalRotation(pitched);
    rotator->rotationSpeed = {0.0f, 0.0f, 30.0f};
    Step(0.25f, 4);
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 0.0f, 30.0f);
    // Multiplying on the right turns about the object's own axes, on the left about the parent's.
    EXPECT_LT(OffBy(pitched * turn), 0.05f);
    EXPECT_GT(OffBy(turn * pitched), 1.0f) << "not about the parent's axes";
}

TEST_F(SimpleRotatorTest, TurnsOnEveryAxisAtOnce) {
    rotator->rotationSpeed = {10.0f, -20.0f, 40.0f};
    engine::Quaternion expected = engine::Quaternion::Identity();
    for (int frame = 0; frame < 5; ++frame) {
        runtime.Step(0.05f);
        // One frame is 0.05 s * (10, -20, 40) = (0.5, -1, 2) degrees. Turns about several axes
        // depend on their order, so the expected rotation is built up frame by frame too.
        expected = expected * engine::Quaternion::Euler(0.5f, -1.0f, 2.0f);
        EXPECT_LT(OffBy(expected), 0.05f) << "frame " << frame;
    }
}

} // namespace
} // namespace Kel::Utility
