#include "engine/physics/detail/PairCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace engine::detail {
namespace {

// Five proxies that all meet all; the cache tells them apart by their numbers.
class PairCacheTest : public ::testing::Test {
protected:
    PairCache cache;
    std::vector<std::unique_ptr<btBroadphaseProxy>> proxies;

    void SetUp() override {
        for (int i = 0; i < 5; ++i) {
            auto proxy = std::make_unique<btBroadphaseProxy>(btVector3(0, 0, 0), btVector3(1, 1, 1),
                                                             nullptr, 1, -1);
            proxy->m_uniqueId = i + 1;
            proxies.push_back(std::move(proxy));
        }
    }

    btBroadphaseProxy* P(int i) { return proxies[static_cast<std::size_t>(i)].get(); }
    bool Paired(int a, int b) { return cache.findPair(P(a), P(b)) != nullptr; }
    int Count() { return cache.getNumOverlappingPairs(); }
};

TEST_F(PairCacheTest, APairAddedTwiceIsOnePairAndLeavesOnce) {
    cache.addOverlappingPair(P(0), P(1));
    cache.addOverlappingPair(P(1), P(0));
    cache.addOverlappingPair(P(0), P(2));
    EXPECT_EQ(Count(), 2);
    cache.removeOverlappingPair(P(0), P(1), nullptr);
    EXPECT_FALSE(Paired(0, 1));
    // Had the second add been counted as a partner, 0 would still list 1 here.
    cache.removeOverlappingPairsContainingProxy(P(1), nullptr);
    EXPECT_TRUE(Paired(0, 2));
    cache.removeOverlappingPairsContainingProxy(P(0), nullptr);
    EXPECT_EQ(Count(), 0);
}

// A leaving proxy takes exactly its own pairs, whichever side of them it was added on, and
// its partners forget it: pairs made again later leave again.
TEST_F(PairCacheTest, ALeavingProxyTakesExactlyItsOwnPairs) {
    const int pairs[][2] = {{0, 1}, {2, 0}, {0, 3}, {1, 2}, {3, 4}, {4, 1}};
    for (const auto& pair : pairs)
        cache.addOverlappingPair(P(pair[0]), P(pair[1]));
    ASSERT_EQ(Count(), 6);
    cache.removeOverlappingPairsContainingProxy(P(0), nullptr);
    EXPECT_EQ(Count(), 3);
    EXPECT_TRUE(Paired(1, 2));
    EXPECT_TRUE(Paired(3, 4));
    EXPECT_TRUE(Paired(4, 1));
    cache.removeOverlappingPair(P(2), P(1), nullptr); // Bullet's own removal, other way round
    cache.addOverlappingPair(P(0), P(1));
    cache.removeOverlappingPairsContainingProxy(P(1), nullptr);
    EXPECT_FALSE(Paired(0, 1));
    EXPECT_FALSE(Paired(4, 1));
    EXPECT_TRUE(Paired(3, 4));
    EXPECT_EQ(Count(), 1);
    cache.removeOverlappingPairsContainingProxy(P(1), nullptr); // none left: nothing happens
    cache.removeOverlappingPairsContainingProxy(P(4), nullptr);
    EXPECT_EQ(Count(), 0);
}

// A proxy met by all the others (an enemy among arrows) loses its pairs one by one, in an
// order that keeps moving the entries of its list about: each leaving partner must take
// exactly its own pair with it, and the hub must forget exactly the partners that went.
TEST_F(PairCacheTest, AHubLosesExactlyThePairsOfThoseThatLeave) {
    for (int i = 1; i < 5; ++i)
        cache.addOverlappingPair(P(i), P(0));
    cache.removeOverlappingPair(P(0), P(1), nullptr); // the last partner moves to the front
    cache.removeOverlappingPairsContainingProxy(P(4), nullptr); // the one that moved leaves
    cache.removeOverlappingPair(P(3), P(0), nullptr);
    EXPECT_EQ(Count(), 1);
    EXPECT_TRUE(Paired(0, 2));
    cache.addOverlappingPair(P(0), P(4));
    cache.addOverlappingPair(P(1), P(4));
    cache.removeOverlappingPairsContainingProxy(P(2), nullptr);
    EXPECT_EQ(Count(), 2);
    EXPECT_TRUE(Paired(0, 4));
    EXPECT_TRUE(Paired(1, 4));
    cache.removeOverlappingPairsContainingProxy(P(0), nullptr);
    EXPECT_EQ(Count(), 1) << "the hub took exactly the pair it still had";
    EXPECT_TRUE(Paired(1, 4));
    cache.removeOverlappingPairsContainingProxy(P(4), nullptr);
    EXPECT_EQ(Count(), 0);
}

} // namespace
} // namespace engine::detail
