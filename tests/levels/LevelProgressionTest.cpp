/*
 * Plays the level flow by reporting wins to GameManager and reads back what it leaves in the
 * preference store: the progress count "Level" and the play order "LevelList". The level to play
 * is worked out from those two values by LevelManager::ChooseLevelIndex, so no level scene is
 * loaded. A play order has to be stored before the first win, because a win that finds none logs
 * an error and builds a new one. The later tests cover the shuffle, the rebuild decision, damaged
 * lists and failing writes.
 */
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/GameManager.h"
#include "levels/LevelList.h"
#include "levels/LevelManager.h"
#include "tests/engine/prefs/FaultyPreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

using Scene::LevelList;

// Both ends are included, hence the + 1: Range(3, 9) holds the seven values 3 to 9. A last below
// first - 1 would turn into a huge size in the cast.
std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(last - first + 1));
    std::iota(values.begin(), values.end(), first);
    return values;
}

// Takes a copy, so the caller keeps its play order. Comparing the sorted copy with a Range proves
// that each value is there exactly once, whatever the order.
std::vector<std::int32_t> Sorted(std::vector<std::int32_t> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// The level flow on its own: ten levels, the first three of them tutorial levels.
class LevelProgressionTest : public ::testing::Test {
protected:
    // Declared before preferences, which is initialised from it: members are built in the order of
    // their declaration.
    engine::Runtime runtime;
    // Bound once, to the store the runtime starts with. The test that installs another store reads
    // through its own reference instead.
    engine::PreferenceStore& preferences = runtime.Preferences();
    GameManager* flow = nullptr;

    // The fixed seed makes draws from the shared generator repeat from run to run. Without it, a
    // check that a reshuffled list differs from the last one could fail by chance.
    void SetUp() override {
        engine::Random::Shared().Seed(20240611);
        flow = engine::CreateObject("Managers")->AddComponent<GameManager>();
        flow->totalLevelCount = 10;
        flow->tutorialLevelCount = 3;
        flow->shuffle = true;
    }

    // What the level manager writes on a fresh install.
    void StoreFirstPass() { preferences.SetString("LevelList", flow->CreateLevelList().ToJson()); }

    // Text that does not parse is recorded as a failure, but the test goes on with an empty list,
    // so callers that index into the result check its size first.
    LevelList Stored() const {
        std::optional<LevelList> list = LevelList::FromJson(preferences.GetString("LevelList"));
        EXPECT_TRUE(list) << preferences.GetString("LevelList");
        return list.value_or(LevelList{});
    }

    // The level the level manager picks for the stored progress.
    int Played() const {
        // Reads both values afresh on each call, so the answer follows the latest win and asking
        // twice between wins is harmless.
        return LevelManager::ChooseLevelIndex(preferences.GetInt("Level"), Stored(),
                                              flow->totalLevelCount);
    }

    // The win handler is called directly with a null argument.
    void Win() { flow->LevelSuccess(nullptr); }
};

// Each row's entry is "Level" modulo the length of the list. In the first pass the two are equal;
// at "Level" 10 the list has shrunk to 7 entries, so 10 mod 7 = 3 is played, and "Level" 14 wraps
// to entry 0.
TEST_F(LevelProgressionTest, TenLevelsThreeTutorialShuffledPlayAsTheWorkedExample) {
    StoreFirstPass();
    const struct {
        int level;
        std::size_t count;
        std::size_t entry; // the list entry played
    } rows[] = {
        {0, 10, 0}, {1, 10, 1}, {2, 10, 2}, {3, 10, 3}, {4, 10, 4}, {5, 10, 5},
        {6, 10, 6}, {7, 10, 7}, {8, 10, 8}, {9, 10, 9}, {10, 7, 3}, {11, 7, 4},
        {12, 7, 5}, {13, 7, 6}, {14, 7, 0}, {15, 7, 1}, {16, 7, 2}, {17, 7, 3},
    };
    // Starts as the stored list, so row 0 passes the "unchanged" check below.
    LevelList previous = Stored();
    std::vector<std::int32_t> playedInLoop;
    for (const auto& row : rows) {
        SCOPED_TRACE("\"Level\" " + std::to_string(row.level));
        ASSERT_EQ(preferences.GetInt("Level"), row.level);
        const LevelList list = Stored();
        // Has to stop the test on a mismatch, since row.entry indexes into this list further down.
        ASSERT_EQ(list.levels.size(), row.count);
        if (row.level < 10) {
            EXPECT_EQ(list.levels, Range(0, 9));
        } else {
            EXPECT_EQ(Sorted(list.levels), Range(3, 9)) << "the loop leaves out the tutorial";
        }
        // The list is rebuilt exactly when level 9 and level 16 have been won.
        if (row.level == 10 || row.level == 17)
            EXPECT_NE(list, previous);
        else
            EXPECT_EQ(list, previous);
        // Must come before Win(), which moves "Level" on to the next row.
        EXPECT_EQ(Played(), list.levels[row.entry]);
        if (row.level >= 10 && row.level <= 16)
            playedInLoop.push_back(Played());
        previous = list;
        Win();
    }
    EXPECT_EQ(Sorted(playedInLoop), Range(3, 9)) << "each loop level once between two rebuilds";
}

TEST_F(LevelProgressionTest, FirstPassPlaysEveryLevelInOrderThenTheLoopRepeats) {
    flow->shuffle = false;
    StoreFirstPass();
    // "Level" keeps counting, so a pass of the loop [3..9] starts at entry "Level" mod 7,
    // which is 3 for "Level" 10, 17, 24, ...
    std::vector<std::int32_t> expected = Range(0, 9);
    // Entry 3 of [3..9] is level 6, so a pass reads 6, 7, 8, 9 and then wraps to 3, 4, 5. With the
    // first ten levels this makes 10 + 3 * 7 = 31 wins.
    for (int pass = 0; pass < 3; ++pass)
        for (std::int32_t level : {6, 7, 8, 9, 3, 4, 5})
            expected.push_back(level);
    std::vector<std::int32_t> played;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        played.push_back(Played());
        Win();
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(preferences.GetInt("Level"), static_cast<int>(expected.size()));
    // The last win ends a pass as well, and with shuffle off the rebuilt loop has the same order
    // as before.
    EXPECT_EQ(Stored().levels, Range(3, 9));
}

TEST_F(LevelProgressionTest, EveryShuffledPassPlaysEachLoopLevelExactlyOnce) {
    StoreFirstPass();
    // Ten wins end the first pass, so every group of seven below starts on a freshly built list. A
    // group that straddled a rebuild would mix two orders and could show a level twice.
    for (int won = 0; won < 10; ++won)
        Win();
    std::set<std::vector<std::int32_t>> orders;
    for (int pass = 0; pass < 12; ++pass) {
        std::vector<std::int32_t> played;
        for (int level = 0; level < 7; ++level) {
            played.push_back(Played());
            Win();
        }
        EXPECT_EQ(Sorted(played), Range(3, 9)) << "pass " << pass;
        orders.insert(played);
    }
    // The set keeps distinct orders, so twelve identical passes would leave a single entry.
    EXPECT_GT(orders.size(), 1u) << "the loop order is drawn anew on every pass";
}

TEST_F(LevelProgressionTest, ShuffleIsAPermutationThatDependsOnTheSeed) {
    // Sizes 0 and 1 are the edges where there is nothing to swap. Entries start at 100 so that a
    // value can't be mistaken for an index.
    for (std::size_t size : {0u, 1u, 2u, 7u, 50u}) {
        std::vector<std::int32_t> entries(size);
        std::iota(entries.begin(), entries.end(), 100);
        const std::vector<std::int32_t> original = entries;
        engine::Random random(size);
        GameManager::Shuffle(entries, random);
        EXPECT_EQ(Sorted(entries), original) << size << " entries";
    }
    std::set<std::vector<std::int32_t>> orders;
    std::set<std::int32_t> firstEntries;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::vector<std::int32_t> entries = Range(3, 9);
        engine::Random random(seed);
        GameManager::Shuffle(entries, random);
        orders.insert(entries);
        firstEntries.insert(entries.front());
        // A second generator is needed because the first has already been advanced by its shuffle.
        engine::Random again(seed);
        std::vector<std::int32_t> repeated = Range(3, 9);
        GameManager::Shuffle(repeated, again);
        EXPECT_EQ(repeated, entries) << "the same seed gives the same order";
    }
    // Seven entries have 5040 orders, so 40 seeds should rarely collide; the bound of 30 leaves
    // room for a few repeats. The seeds are fixed, which keeps the outcome the same on each run.
    EXPECT_GT(orders.size(), 30u);
    EXPECT_EQ(firstEntries.size(), 7u) << "every loop level can come first";
}

// With 10 levels and a loop of 7, passes end at 10, 17 and 24: 24 is 10 + 2 * 7, while 23 is one
// win short. The decision depends on the three numbers alone, so no list is stored here.
TEST_F(LevelProgressionTest, RebuildDecisionAtTheEdgesOfThePlayOrder) {
    const struct {
        std::int32_t level, count, total;
        bool due;
    } cases[] = {
        {10, 10, 10, true}, // the first pass is over
        {24, 7, 10, true},  // the second loop pass is over
        {23, 7, 10, false}, // one level short of it
        {0, 7, 10, false},  // nothing was won
        {-3, 7, 10, false}, // a damaged negative count of levels never rebuilds
        {10, 12, 10, true}, // a longer stored order: due when the levels run out
        {12, 12, 10, true}, // ...or when the order runs out
        {11, 12, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::IsRebuildDue(c.level, c.count, c.total), c.due)
            << "level " << c.level << ", count " << c.count << ", total " << c.total;
}

// Compares the raw stored text instead of the parsed list, so a rewrite that changed the order or
// the format would show up.
TEST_F(LevelProgressionTest, WinningInsideTheFirstPassOnlyCountsTheLevel) {
    StoreFirstPass();
    const std::string before = preferences.GetString("LevelList");
    Win();
    EXPECT_EQ(preferences.GetInt("Level"), 1);
    EXPECT_EQ(preferences.GetString("LevelList"), before);
}

TEST_F(LevelProgressionTest, ADamagedOrMissingPlayOrderIsRebuiltAndProgressGoesOn) {
    flow->shuffle = false;
    const struct {
        const char* what;
        const char* stored; // nullptr: absent
        int level;
        // The order expected after one win. That win first replaces the damaged list with all ten
        // levels and then judges the rebuild on it: 9 becomes 10 and 19 becomes 20, both whole
        // passes of ten, so the loop follows; 14 becomes 15 and the full list stays.
        std::vector<std::int32_t> after;
    } cases[] = {
        {"missing", nullptr, 0, Range(0, 9)},
        {"not JSON", "{\"levels\":[0,1", 4, Range(0, 9)},
        {"not a list", R"({"levels":"0123456789"})", 2, Range(0, 9)},
        {"empty", R"({"levels":[]})", 5, Range(0, 9)},
        {"not whole numbers", R"({"levels":[0.5,1.5]})", 3, Range(0, 9)},
        // Rebuilt with every level, which also ends the first pass here.
        {"damaged at the end of the first pass", "garbage", 9, Range(3, 9)},
        // Inside the loop the full order stands until the next pass is due.
        {"damaged inside the loop", "garbage", 14, Range(0, 9)},
        {"damaged when the loop is due", "garbage", 19, Range(3, 9)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the list left by the case before, which would otherwise stand in for the missing
        // one.
        preferences.DeleteAll();
        preferences.SetInt("Level", c.level);
        if (c.stored)
            preferences.SetString("LevelList", c.stored);
        engine::LogCapture log;
        Win();
        EXPECT_EQ(preferences.GetInt("Level"), c.level + 1);
        EXPECT_EQ(Stored().levels, c.after);
        EXPECT_TRUE(log.Contains("\"LevelList\"", engine::LogLevel::Error));
        if (c.stored) {
            EXPECT_TRUE(log.Contains(c.stored, engine::LogLevel::Error))
                << "the damaged text is kept in the log";
        }
        // Drops the expected errors so that the second win is judged on its own messages.
        log.Clear();
        Win();
        EXPECT_EQ(preferences.GetInt("Level"), c.level + 2);
        EXPECT_FALSE(log.HasErrors()) << "the next win reads the rebuilt order";
    }
}

TEST_F(LevelProgressionTest, APlayOrderStoredAsAnotherTypeCountsAsDamaged) {
    flow->shuffle = false;
    // "Level" is left unset and reads as 0, so this win is inside the first pass and the full
    // order is expected.
    preferences.SetInt("LevelList", 7);
    engine::LogCapture log;
    Win();
    EXPECT_EQ(Stored().levels, Range(0, 9));
    EXPECT_TRUE(log.Contains("damaged", engine::LogLevel::Error));
}

// Winning the last level of the first pass writes the new level and the loop; a save that
// fails on either write keeps neither, and the level is played again.
TEST_F(LevelProgressionTest, TheLevelAndTheLoopItStartsAreSavedTogether) {
    // The win makes two writes, and each round lets a different one fail, on a new store.
    for (const int failing : {1, 2}) {
        SCOPED_TRACE("write " + std::to_string(failing) + " fails");
        auto made = std::make_unique<engine::testing::FaultyPreferenceStore>();
        // Taken before the pointer is moved into the runtime, which then owns the store.
        engine::testing::FaultyPreferenceStore& faulty = *made;
        runtime.SetPreferences(std::move(made));
        const std::string firstPass = flow->CreateLevelList().ToJson();
        faulty.Seed("Level", 9);
        faulty.Seed("LevelList", firstPass);
        const auto before = faulty.saved;

        // Counted from the writes made so far, so it picks the first or second write of the coming
        // win.
        faulty.failingWrite = faulty.writes + failing;
        Win();
        EXPECT_EQ(faulty.saved, before);
        EXPECT_EQ(faulty.GetInt("Level"), 9) << "the won level is played again";
        EXPECT_EQ(faulty.GetString("LevelList"), firstPass);

        faulty.failingWrite = 0;
        Win();
        // Looks at the saved values, not just at what the store answers, to show that the retried
        // win was really kept.
        EXPECT_EQ(faulty.saved.at("Level"), engine::PreferenceValue(10));
        const auto loop = LevelList::FromJson(faulty.GetString("LevelList"));
        ASSERT_TRUE(loop);
        EXPECT_EQ(loop->levels.size(), 7u) << "the loop leaves the tutorial out";
    }
}

} // namespace
} // namespace Kel::Managers
