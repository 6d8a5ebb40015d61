/*
 * Checks the in-place shuffle, swap and remove helpers for vectors. The shuffle draws from the
 * shared random generator, so the tests that shuffle seed it first, which makes their counts
 * repeatable. A bad index is reported through the log and leaves the list as it was, and a removal
 * hands back the value asked for whether or not it was found.
 */
#include "presentation/ListExtension.h"

#include "engine/core/Log.h"
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace Kel::Extensions {
namespace {

TEST(ListExtensionTest, ShortListsStayAsTheyAre) {
    engine::Random::Shared().Seed(11);
    std::vector<int> empty;
    std::vector<int> one{4};
    EXPECT_EQ(&ListExtension::Shuffle(empty), &empty) << "the same list comes back";
    EXPECT_TRUE(empty.empty());
    ListExtension::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{4});
}

TEST(ListExtensionTest, ShuffleKeepsEveryElement) {
    engine::Random::Shared().Seed(12);
    std::vector<int> levels{1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int pass = 0; pass < 50; ++pass) {
        ListExtension::Shuffle(levels);
        // Sorting a copy lets the next pass go on from the shuffled order.
        std::vector<int> sorted = levels;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

// Every order of three must come up about as often: a draw from the wrong range (never
// keeping an element in place, or never reaching the last) skews or empties some of them.
TEST(ListExtensionTest, EveryOrderIsAboutEquallyLikely) {
    engine::Random::Shared().Seed(13);
    constexpr int Runs = 6000;
    std::map<std::vector<char>, int> seen;
    for (int run = 0; run < Runs; ++run) {
        std::vector<char> list{'a', 'b', 'c'};
        ++seen[ListExtension::Shuffle(list)];
    }
    // An order that was never drawn has no entry in the map, so the loop below could not notice
    // it.
    ASSERT_EQ(seen.size(), 6u);
    // Each order is expected 6000 / 6 = 1000 times with a standard deviation of about 29, so 120
    // allows roughly four of them.
    for (const auto& [order, count] : seen)
        EXPECT_NEAR(count, Runs / 6, 120) << std::string(order.begin(), order.end());

    int swapped = 0;
    for (int run = 0; run < 2000; ++run) {
        std::vector<int> pair{0, 1};
        // The first element is 1 only after an exchange, so the sum counts the swapped pairs.
        swapped += ListExtension::Shuffle(pair)[0];
    }
    EXPECT_NEAR(swapped, 1000, 80) << "a pair is swapped or kept with equal chance";
}

TEST(ListExtensionTest, SwapExchangesTwoElementsAndRefusesOthers) {
    std::vector<std::string> names{"a", "b", "c"};
    ListExtension::Swap(names, 0, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    ListExtension::Swap(names, 1, 1);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));

    engine::LogCapture log;
    // Index 3 is one past the end of three names.
    ListExtension::Swap(names, 1, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(log.Contains("index 3", engine::LogLevel::Error));
}

TEST(ListExtensionTest, RemoveTakesOutTheFirstMatchAndReturnsTheObject) {
    const struct {
        std::vector<int> list;
        int remove;
        std::vector<int> after;
    } cases[] = {
        {{1, 2, 3, 2}, 2, {1, 3, 2}},
        {{1, 2, 3}, 9, {1, 2, 3}},
        {{}, 1, {}},
        {{5}, 5, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> list = c.list;
        EXPECT_EQ(ListExtension::Kel_Remove(list, c.remove), c.remove);
        EXPECT_EQ(list, c.after) << "removing " << c.remove;
    }
}

} // namespace
} // namespace Kel::Extensions
