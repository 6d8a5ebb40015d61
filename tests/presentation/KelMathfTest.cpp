/*
 * Checks two helpers of KelMathf: Remap, with a table of plain numbers, and FindClosest, with
 * marker objects placed in a scene.
 */
#include "presentation/KelMathf.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Utility {
namespace {

TEST(KelMathfTest, RemapMapsOneRangeOntoAnotherClampedToItsEnds) {
    const struct {
        // x1 to y1 is the source range and x2 to y2 the target. Either may run backwards: 2 in 10
        // to 0 is 0.8 of the way, and 2.5 in 0 to 10 lands on 175 between 200 and 100. The source
        // 4 to 4 has no length to divide by and yields the target's start.
        float value, x1, y1, x2, y2, expected;
    } cases[] = {
        {5, 0, 10, 100, 200, 150}, {-3, 0, 10, 100, 200, 100}, {15, 0, 10, 100, 200, 200},
        {7, 4, 4, 1, 2, 1},        {2, 10, 0, 0, 1, 0.8f},     {2.5f, 0, 10, 200, 100, 175},
        {0, 0, 10, 100, 200, 100}, {10, 0, 10, 100, 200, 200},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(KelMathf::Remap(c.value, c.x1, c.y1, c.x2, c.y2), c.expected)
            << "Remap(" << c.value << ", " << c.x1 << ", " << c.y1 << ", " << c.x2 << ", " << c.y2
            << ")";
}

class Marker : public engine::Component {};

class FindClosestTest : public ::testing::Test {
protected:
    Marker* At(engine::Vector3 position) {
        engine::SceneObject* object = engine::CreateObject("marker");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<Marker>();
    }

    engine::Runtime runtime;
};

TEST_F(FindClosestTest, TheNearestByWorldPositionWins) {
    Marker* far = At({0, 0, 10});
    Marker* near = At({1, 1, 1});
    Marker* middle = At({-3, 0, 0});
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 0}, std::vector<Marker*>{far, near, middle}), near);
    // Seen from (0, 0, 9), far is 1 away, near about 8.1 and middle about 9.5. The winner is now
    // last in the list, so position in the list doesn't decide.
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 9}, std::vector<Marker*>{near, middle, far}), far);
}

// A later candidate has to be strictly nearer to replace the one already found.
TEST_F(FindClosestTest, OnEqualDistanceTheEarlierWins) {
    Marker* left = At({-2, 0, 0});
    Marker* right = At({2, 0, 0});
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 0}, std::vector<Marker*>{left, right}), left);
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 0}, std::vector<Marker*>{right, left}), right);
}

TEST_F(FindClosestTest, UsesTheWorldPlacementOfChildren) {
    Marker* parent = At({100, 0, 0});
    engine::SceneObject* child = engine::CreateObject("child", &parent->GetTransform());
    // Under the parent at x = 100 this comes to (0, 0, 1) in the world, nearer than other at
    // distance 3. Judged by its local position it would be about 100 away and lose.
    child->GetTransform().SetLocalPosition({-100, 0, 1});
    Marker* nested = child->AddComponent<Marker>();
    Marker* other = At({0, 0, 3});
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 0}, std::vector<Marker*>{other, parent, nested}),
              nested);
}

TEST_F(FindClosestTest, AnEmptyListHasNoClosest) {
    // Callers must expect null when there are no candidates.
    EXPECT_EQ(KelMathf::FindClosest({0, 0, 0}, std::vector<Marker*>{}), nullptr);
}

} // namespace
} // namespace Kel::Utility
