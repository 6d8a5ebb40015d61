/*
 * Checks that a rectangle, given as a corner plus a width and height, reports its edges, contains
 * points and overlaps others by the same rules even when its size is negative. Edges decide the
 * outcome: the minimum sides belong to the rectangle and the maximum sides do not.
 */
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(RectTest, EdgesCenterAndSize) {
    const Rect r{1, 2, 4, 6};
    EXPECT_EQ(r.XMin(), 1);
    EXPECT_EQ(r.XMax(), 5);
    EXPECT_EQ(r.YMin(), 2);
    EXPECT_EQ(r.YMax(), 8);
    EXPECT_EQ(r.Center(), (Vector2{3, 5}));
    EXPECT_EQ(r.Size(), (Vector2{4, 6}));
    EXPECT_EQ(Rect::MinMax(1, 2, 5, 8), r);

    const Rect flipped{5, 8, -4, -6}; // the same area spanned from the other corner
    EXPECT_EQ(flipped.XMin(), 1);
    EXPECT_EQ(flipped.YMax(), 8);
    EXPECT_EQ(flipped.Center(), (Vector2{3, 5}));
    EXPECT_TRUE(flipped.Contains({2, 3}));
}

// With the maximum edges left out, a point on the border between two adjoining rectangles belongs
// to just one of them.
TEST(RectTest, ContainsTheMinEdgesButNotTheMaxEdges) {
    const Rect r{0, 0, 2, 1};
    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{1, 0.5f}, true},       {{0, 0}, true},       {{2, 0.5f}, false},     {{1, 1}, false},
        {{-0.01f, 0.5f}, false}, {{1, -0.01f}, false}, {{1.99f, 0.99f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point;
}

TEST(RectTest, OverlapsNeedsSharedArea) {
    const Rect r{0, 0, 2, 2};
    struct Case {
        Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{1, 1, 2, 2}, true},         {{0.5f, 0.5f, 1, 1}, true},   {{-1, -1, 4, 4}, true},
        {{2, 0, 1, 2}, false},        {{0, 2, 2, 1}, false},        {{3, 3, 1, 1}, false},
        {{-1, 0.5f, 1.01f, 1}, true}, {{2, 2, -0.5f, -0.5f}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // Overlap must not depend on which rectangle asks. The last row has a negative size and
        // spans 1.5 to 2, inside r.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
}

} // namespace
} // namespace engine
