/*
 * Checks the launch arithmetic against arcs worked out by hand, then the line drawn from it.
 * ShotCalculator turns a start, a target and an apex height into a flight time and an initial
 * velocity, using the physics world's current gravity. The tests feed that result back through
 * PositionAt to confirm that the arc meets its target and its apex. The last test runs whole
 * frames and reads the points TrajectoryController leaves in the line renderer.
 */
#include "game/archery/ShotCalculator.h"

#include "game/archery/TrajectoryController.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Kel::Bowline {
namespace {

// Wide enough for the table's values, which are rounded to five decimals, and for float error.
constexpr float Tolerance = 1e-3f;

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, Tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, Tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, Tolerance) << what;
}

struct LaunchCase {
    const char* name;
    engine::Vector3 gravity;
    engine::Vector3 start;
    engine::Vector3 target;
    // Measured from the start, not from the world origin: a start at y 2 with a height of 3 peaks
    // at y 5.
    float maxHeight;
    float expectedTime;
    // Upward speed is √(2gh), so √(2·9.81·3) = 7.67203; sideways speed is distance over flight
    // time, so 10 / 1.56412 = 6.39337.
    engine::Vector3 expectedVelocity;
};

// Rise time √(2h/9.81) = 0.78206 s for h = 3; fall time √(2·1/9.81) = 0.45152 s for the 1 unit
// left below the apex when the aim point is 2 units up.
const std::vector<LaunchCase> LaunchCases = {
    {"level shot", {0, -9.81f, 0}, {0, 0, 0}, {0, 0, 10}, 3, 1.56412f, {0, 7.67203f, 6.39336f}},
    {"aim above the start, below the apex",
     {0, -9.81f, 0},
     {0, 0, 0},
     {4, 2, 8},
     3,
     1.23359f,
     {3.24258f, 7.67203f, 6.48516f}},
    {"only the vertical part of gravity counts",
     {3, -9.81f, 2},
     {0, 0, 0},
     {0, 0, 10},
     3,
     1.56412f,
     {0, 7.67203f, 6.39337f}},
    {"the arc moves with its start",
     {0, -9.81f, 0},
     {1, 2, 3},
     {1, 2, 13},
     3,
     1.56412f,
     {0, 7.67203f, 6.39337f}},
    {"stronger gravity, lower arc",
     {0, -20, 0},
     {0, 0, 0},
     {0, -1, 5},
     1,
     0.76344f,
     {0, 6.32456f, 6.54929f}},
};

TEST(ShotCalculatorTest, LaunchDataMatchesTheWorkedArcs) {
    for (const LaunchCase& c : LaunchCases) {
        SCOPED_TRACE(c.name);
        // A new runtime for each case keeps one case's gravity and objects out of the next. It
        // must exist before the object is created.
        engine::Runtime runtime;
        runtime.Physics().SetGravity(c.gravity);
        auto* calculator = engine::CreateObject("Level")->AddComponent<ShotCalculator>();

        const LaunchData data = calculator->CalculateLaunchData(c.start, c.target, c.maxHeight);

        EXPECT_NEAR(data.timeToTarget, c.expectedTime, Tolerance);
        ExpectNear(data.initialVelocity, c.expectedVelocity, "initial velocity");
        // The sampled arc lands on the aim point and tops out maxHeight above the start.
        const float g = c.gravity.y;
        // PositionAt takes gravity with its sign, so g stays negative here and is negated only to
        // get the apex time, 7.67203 / 9.81 = 0.78206 s.
        ExpectNear(data.PositionAt(c.start, data.timeToTarget, g), c.target, "landing");
        const float apexTime = data.initialVelocity.y / -g;
        EXPECT_NEAR(data.PositionAt(c.start, apexTime, g).y, c.start.y + c.maxHeight, Tolerance);
    }
}

TEST(ShotCalculatorTest, LevelShotIsAtItsApexHalfWay) {
    engine::Runtime runtime;
    auto* calculator = engine::CreateObject("Level")->AddComponent<ShotCalculator>();
    const LaunchData data = calculator->CalculateLaunchData({0, 0, 0}, {0, 0, 10}, 3);
    // No gravity is set in this test, so the -9.81 passed here has to agree with the runtime's
    // default.
    const engine::Vector3 middle = data.PositionAt({0, 0, 0}, data.timeToTarget / 2, -9.81f);
    EXPECT_NEAR(middle.y, 3.0f, Tolerance);
    EXPECT_NEAR(middle.z, 5.0f, Tolerance);
}

TEST(ShotCalculatorTest, GravityIsReadOnEveryCall) {
    engine::Runtime runtime;
    auto* calculator = engine::CreateObject("Level")->AddComponent<ShotCalculator>();
    const float before = calculator->CalculateLaunchData({0, 0, 0}, {0, 0, 10}, 3).timeToTarget;
    // Flight time varies with 1/√g, so four times the gravity halves it, from 1.56412 s to 0.78206
    // s. A calculator that kept the first gravity would return the same time twice.
    runtime.Physics().SetGravity({0, -9.81f * 4, 0});
    const float after = calculator->CalculateLaunchData({0, 0, 0}, {0, 0, 10}, 3).timeToTarget;
    EXPECT_NEAR(after, before / 2, Tolerance);
}

TEST(TrajectoryControllerTest, DrawsTheArcFromItsStartToItsEndEveryFrame) {
    engine::Runtime runtime;
    engine::SceneObject* holder = engine::CreateObject("Trajectory");
    holder->AddComponent<ShotCalculator>();
    auto* line = holder->AddComponent<engine::LineRenderer>();
    auto* trajectory = holder->AddComponent<TrajectoryController>();
    engine::SceneObject* start = engine::CreateObject("Start");
    engine::SceneObject* end = engine::CreateObject("End");
    start->GetTransform().SetPosition({1, 0, 0});
    end->GetTransform().SetPosition({1, 0, 8});
    // Both ends, the line and the height are set before the first frame, since that frame already
    // draws from them.
    trajectory->shotStartPosition = &start->GetTransform();
    trajectory->shotEndPosition = &end->GetTransform();
    trajectory->lineRenderer = line;
    trajectory->maxHeight = 2.1f;

    runtime.Step(0.02f);

    // Guards the reads up to index 10 below; ten steps need eleven points.
    ASSERT_EQ(line->PositionCount(), 11u);
    ExpectNear(line->GetPosition(0), {1, 0, 0}, "start point");
    ExpectNear(line->GetPosition(10), {1, 0, 8}, "end point");
    // Ten even steps in time: point 5 is half way, at the apex drawn 0.1 below maxHeight.
    ExpectNear(line->GetPosition(5), {1, 2, 4}, "apex");
    // The time follows the drawn apex of 2.0, giving 1.2771 s; the full 2.1 would give 1.3086 s,
    // well outside the tolerance.
    EXPECT_NEAR(trajectory->targetLaunchData.timeToTarget, 2 * std::sqrt(2 * 2.0f / 9.81f),
                Tolerance);

    // Only the end transform moves, with no call to the controller, so the new end point can come
    // only from the next frame's redraw.
    end->GetTransform().SetPosition({1, 0, 12});
    runtime.Step(0.02f);
    ExpectNear(line->GetPosition(10), {1, 0, 12}, "end point after the end moved");
}

} // namespace
} // namespace Kel::Bowline
