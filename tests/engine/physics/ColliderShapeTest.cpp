/*
 * Checks collision shapes on their own, with no scene or physics world around them: overlap
 * between pairs, placement, bounds and ray hits. Two tests walk tables whose rows lie just inside
 * or just outside contact, so an answer that is slightly too loose or too tight fails a named row.
 * Capsule against box is also compared with a slow distance search over random shapes, which uses
 * only the shapes' getters and vector arithmetic. Boxes take half extents here, and a capsule's
 * last two numbers are its radius and half the length of its inner segment.
 */
#include "engine/physics/ColliderShape.h"

#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

// A turn about y only, so a box with half extents of 1 reaches 1.414 along x and z while its
// height stays the same.
const Quaternion Turn45 = Quaternion::Euler(0, 45, 0);

// The extents are halves, so this box spans -1 to 1 on each axis and its faces lie at distance 1
// from the origin.
ColliderShape UnitBox() {
    return ColliderShape::Box(Vector3::Zero(), Quaternion::Identity(), {1, 1, 1});
}

TEST(ColliderShapeTest, OverlapIsExactNotABoundingBoxGuess) {
    const struct {
        const char* what;
        ColliderShape a;
        ColliderShape b;
        bool overlap;
    } cases[] = {
        {"spheres touching", ColliderShape::Sphere({0, 0, 0}, 1),
         ColliderShape::Sphere({2, 0, 0}, 1), true},
        {"spheres apart", ColliderShape::Sphere({0, 0, 0}, 1),
         ColliderShape::Sphere({2.01f, 0, 0}, 1), false},
        {"sphere near a face", UnitBox(), ColliderShape::Sphere({1.4f, 0, 0}, 0.5f), true},
        // Inside the corner's bounding box, yet 0.69 from the corner itself.
        {"sphere off a corner", UnitBox(), ColliderShape::Sphere({1.4f, 1.4f, 1.4f}, 0.6f), false},
        {"sphere on a corner", UnitBox(), ColliderShape::Sphere({1.4f, 1.4f, 1.4f}, 0.7f), true},
        {"sphere inside", UnitBox(), ColliderShape::Sphere({0.2f, 0, 0}, 0.1f), true},
        {"boxes side by side", UnitBox(),
         ColliderShape::Box({2.5f, 0, 0}, Quaternion::Identity(), {0.4f, 1, 1}), false},
        // Turned 45 degrees, its edge reaches 1.414 toward the other box.
        {"turned box reaching in", UnitBox(), ColliderShape::Box({2.3f, 0, 0}, Turn45, {1, 1, 1}),
         true},
        {"turned box short of it", UnitBox(), ColliderShape::Box({2.5f, 0, 0}, Turn45, {1, 1, 1}),
         false},
        // Edge across edge: only the axis crossing both edges tells these two apart.
        {"crossed edges apart",
         ColliderShape::Box({0, 0, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1}),
         ColliderShape::Box({0, 2 * std::sqrt(2.0f) + 0.05f, 0}, Quaternion::Euler(45, 0, 0),
                            {1, 1, 1}),
         false},
        {"crossed edges touching",
         ColliderShape::Box({0, 0, 0}, Quaternion::Euler(0, 0, 45), {1, 1, 1}),
         ColliderShape::Box({0, 2 * std::sqrt(2.0f) - 0.05f, 0}, Quaternion::Euler(45, 0, 0),
                            {1, 1, 1}),
         true},
        {"capsule cap over a box", UnitBox(),
         ColliderShape::Capsule({0, 2.5f, 0}, Quaternion::Identity(), 1, 0.6f, 1), true},
        {"capsule cap clear of a box", UnitBox(),
         ColliderShape::Capsule({0, 2.7f, 0}, Quaternion::Identity(), 1, 0.6f, 1), false},
        {"capsule lying past a corner", UnitBox(),
         ColliderShape::Capsule({1.5f, 1.5f, 0}, Quaternion::Identity(), 2, 0.6f, 3), false},
        {"capsule through a box", UnitBox(),
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 0, 0.1f, 5), true},
        {"capsules crossing", ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 0, 0.2f, 2),
         ColliderShape::Capsule({0, 0.35f, 0}, Quaternion::Identity(), 2, 0.2f, 2), true},
        {"capsules crossing apart",
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 0, 0.2f, 2),
         ColliderShape::Capsule({0, 0.45f, 0}, Quaternion::Identity(), 2, 0.2f, 2), false},
        {"parallel capsules", ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 1, 0.5f, 1),
         ColliderShape::Capsule({0.99f, 0.5f, 0}, Quaternion::Identity(), 1, 0.5f, 1), true},
        {"capsule and sphere past its end",
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 1, 0.5f, 1),
         ColliderShape::Sphere({0, 2.1f, 0}, 0.5f), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColliderShape::Overlap(c.a, c.b), c.overlap) << c.what;
        // The answer must not depend on argument order, so pairs of different shapes are tried
        // with either one first.
        EXPECT_EQ(ColliderShape::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

// Gives the distance from the bare segment to the box, 0 if a sampled point is inside. The
// capsule's radius is left out, so the caller must compare the result with it.
float SampledSegmentBoxDistance(const ColliderShape& box, Vector3 start, Vector3 end) {
    float best = std::numeric_limits<float>::max();
    // In the box's own frame its faces line up with the axes, which lets the distance be worked
    // out one axis at a time.
    const Quaternion inverse = box.Rotation().Inverse();
    const Vector3 half = box.HalfExtents();
    // Both ends are included. The longest segment used below is 4, so samples are at most 0.001
    // apart and the nearest point is within 0.0005 of one; the caller's margin of 2e-3 covers
    // that. Fewer samples or longer capsules would need a wider margin.
    for (int i = 0; i <= 4000; ++i) {
        // The centre is subtracted before turning, because the box is turned about its own centre.
        // Dividing by a float matters too: integer division would give 0 for all samples but the
        // last.
        const Vector3 p = inverse * (Vector3::Lerp(start, end, i / 4000.0f) - box.Centre());
        // How far the point lies beyond the faces on each axis, with 0 for an axis on which it is
        // within them. For half extents of 1, a point at (1.4, 0.2, 0) gives (0.4, 0, 0), so a
        // distance of 0.4.
        const Vector3 outside{std::max(std::fabs(p.x) - half.x, 0.0f),
                              std::max(std::fabs(p.y) - half.y, 0.0f),
                              std::max(std::fabs(p.z) - half.z, 0.0f)};
        best = std::min(best, outside.Magnitude());
    }
    return best;
}

// The capsule against box test is the subtle one: check it against brute force sampling.
TEST(ColliderShapeTest, CapsuleAgainstTurnedBoxAgreesWithSampling) {
    // The fixed seed repeats the same trials from run to run of a build, so a reported trial
    // number can be looked at again.
    Random random(7);
    // Counts the expected hits among the trials that are not skipped, for the bounds checked at
    // the end.
    int overlaps = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const ColliderShape box = ColliderShape::Box(
            {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)},
            Quaternion::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                              random.Range(0.0f, 360.0f)),
            {random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f), random.Range(0.1f, 1.5f)});
        // Centres range wider than the box's, which gives a mix of hits and misses. The trial
        // number cycles through the three axes, and a half length near 0 makes the capsule almost
        // a sphere.
        const ColliderShape capsule = ColliderShape::Capsule(
            {random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f), random.Range(-3.0f, 3.0f)},
            Quaternion::Euler(random.Range(0.0f, 360.0f), random.Range(0.0f, 360.0f),
                              random.Range(0.0f, 360.0f)),
            trial % 3, random.Range(0.05f, 1.0f), random.Range(0.0f, 2.0f));
        const float distance =
            SampledSegmentBoxDistance(box, capsule.SegmentStart(), capsule.SegmentEnd());
        // Sampling overestimates slightly; cases within that margin prove nothing.
        if (std::fabs(distance - capsule.Radius()) < 2e-3f)
            continue;
        // The segment's distance is set against the radius, which is the same as asking whether
        // the capsule's surface reaches the box.
        const bool expected = distance < capsule.Radius();
        overlaps += expected ? 1 : 0;
        EXPECT_EQ(ColliderShape::Overlap(box, capsule), expected) << "trial " << trial;
    }
    EXPECT_GT(overlaps, 40); // the table is not all misses
    EXPECT_LT(overlaps, 360);
}

TEST(ColliderShapeTest, PlacedCarriesLocalShapeIntoTheWorld) {
    const ColliderShape local =
        ColliderShape::Capsule({0, 1, 0}, Quaternion::Identity(), 2, 0.5f, 1);
    // The local centre is turned about the object's origin and then moved. Here it lies on the y
    // axis, so the turn leaves it at (0, 1, 0) and the move takes it to (10, 1, 0).
    const ColliderShape placed = local.Placed({10, 0, 0}, Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(Vector3::ApproxEqual(placed.Centre(), {10, 1, 0}, 1e-5f));
    // The capsule lay along z; turned about y it lies along x.
    EXPECT_TRUE(Vector3::ApproxEqual(placed.SegmentStart(), {9, 1, 0}, 1e-5f));
    // The start is the negative end of the axis: local z = -1 becomes x = -1, then 9 after the
    // move, and the end becomes 11.
    EXPECT_TRUE(Vector3::ApproxEqual(placed.SegmentEnd(), {11, 1, 0}, 1e-5f));

    Vector3 min;
    Vector3 max;
    // Bounds fills both corners of the axis-aligned box around the turned shape, which is wider
    // than the shape in x and z but no taller.
    ColliderShape::Box({0, 0, 0}, Turn45, {1, 1, 1}).Bounds(min, max);
    EXPECT_NEAR(max.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(min.z, -std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(max.y, 1, 1e-5f);
}

TEST(ColliderShapeTest, RaysEnterAtTheSurfaceWithItsNormal) {
    const struct {
        const char* what;
        ColliderShape shape;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        bool hit;
        float distance;
        Vector3 normal;
    } cases[] = {
        {"box face", UnitBox(), {-5, 0.5f, 0}, {1, 0, 0}, 10, true, 4, {-1, 0, 0}},
        {"box from above", UnitBox(), {0.3f, 4, 0.2f}, {0, -1, 0}, 10, true, 3, {0, 1, 0}},
        {"box too far", UnitBox(), {-5, 0.5f, 0}, {1, 0, 0}, 3.5f, false, 0, {}},
        {"box missed", UnitBox(), {-5, 1.5f, 0}, {1, 0, 0}, 10, false, 0, {}},
        {"from inside the box", UnitBox(), {0, 0, 0}, {1, 0, 0}, 10, false, 0, {}},
        {
            "turned box edge",
            ColliderShape::Box({0, 0, 0}, Turn45, {1, 1, 1}),
            {-5, 0, 0},
            {1, 0, 0},
            10,
            true,
            5 - std::sqrt(2.0f),
            {},
        },
        {"sphere",
         ColliderShape::Sphere({0, 0, 3}, 1),
         {0, 0, 0},
         {0, 0, 1},
         10,
         true,
         2,
         {0, 0, -1}},
        {"sphere behind",
         ColliderShape::Sphere({0, 0, -3}, 1),
         {0, 0, 0},
         {0, 0, 1},
         10,
         false,
         0,
         {}},
        {"capsule side",
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 1, 0.5f, 1),
         {-3, 0.8f, 0},
         {1, 0, 0},
         10,
         true,
         2.5f,
         {-1, 0, 0}},
        {"capsule cap",
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 1, 0.5f, 1),
         {0, 5, 0},
         {0, -1, 0},
         10,
         true,
         3.5f,
         {0, 1, 0}},
        {"capsule past the cap",
         ColliderShape::Capsule({0, 0, 0}, Quaternion::Identity(), 1, 0.5f, 1),
         {-3, 1.6f, 0},
         {1, 0, 0},
         10,
         false,
         0,
         {}},
    };
    for (const auto& c : cases) {
        float distance = -1;
        Vector3 normal;
        const bool hit = c.shape.Raycast(c.origin, c.direction, c.maxDistance, distance, normal);
        // A wrong answer ends the test here, since distance and normal mean nothing to compare
        // without the expected hit.
        ASSERT_EQ(hit, c.hit) << c.what;
        if (!hit)
            continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        // A zero normal in the table leaves the direction open. The ray at the turned box meets
        // the edge where two faces join, so either face's normal would do; its length is still
        // checked below.
        if (c.normal != Vector3::Zero()) {
            EXPECT_TRUE(Vector3::ApproxEqual(normal, c.normal, 1e-4f)) << c.what << " " << normal;
        }
        EXPECT_NEAR(normal.Magnitude(), 1, 1e-4f) << c.what;
    }
}

} // namespace
} // namespace engine
