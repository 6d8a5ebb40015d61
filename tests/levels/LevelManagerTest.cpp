/*
 * Checks how the level manager turns the stored "Level" and "LevelList" into a level number and a
 * play order it can use. Most tests write the preferences first, run Initialize on a new manager,
 * and then compare both the manager's values and what was stored back. The choice of a level index
 * and the name taken from a path are checked by direct calls, without stored progress.
 */
#include "levels/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "levels/LevelList.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

using Scene::LevelList;

// The order of a new first pass: Range(4) is 0, 1, 2, 3. The count must not be negative, since it
// becomes the vector's size.
std::vector<std::int32_t> Range(std::int32_t count) {
    std::vector<std::int32_t> values(static_cast<std::size_t>(count));
    std::iota(values.begin(), values.end(), 0);
    return values;
}

// Scene names count from 1 and indices from 0, so index 0 is "Level 1". The paths are only listed;
// no scene is registered for them.
LevelManager SceneLevels(int count) {
    LevelManager manager;
    manager.levelType = LevelTypes::Scene;
    for (int i = 1; i <= count; ++i)
        manager.scenes.push_back({"levels/Level " + std::to_string(i) + ".scene"});
    return manager;
}

// The level manager's reading of the stored progress. No loader is loaded here, so its
// LoadLevel stops at once (and says so); what is checked is the play order it settles on.
class LevelManagerTest : public ::testing::Test {
protected:
    engine::Runtime runtime;
    engine::PreferenceStore& preferences = runtime.Preferences();

    std::vector<std::int32_t> StoredLevels() const {
        // ASSERT cannot be used in a function that returns a value, so a failed read is noted and
        // an empty list returned for the caller's comparison.
        auto list = LevelList::FromJson(preferences.GetString("LevelList"));
        EXPECT_TRUE(list);
        return list ? list->levels : std::vector<std::int32_t>{};
    }
};

TEST_F(LevelManagerTest, FreshInstallCreatesThePlayOrderOfEveryLevel) {
    LevelManager manager = SceneLevels(4);
    engine::LogCapture log;
    manager.Initialize();
    EXPECT_TRUE(log.Contains("Create level List", engine::LogLevel::Info));
    EXPECT_EQ(preferences.GetString("LevelList"), R"({"levels":[0,1,2,3]})");
    EXPECT_EQ(manager.LevelId(), 0);
    EXPECT_EQ(manager.levelList.levels, Range(4));
    EXPECT_EQ(LevelManager::ChooseLevelIndex(manager.LevelId(), manager.levelList, 4), 0);
}

TEST_F(LevelManagerTest, AStoredOrderOfTheWrongLengthIsRenewedOnlyDuringTheFirstPass) {
    const std::vector<std::int32_t> loopOrder = {5, 3, 9, 4, 7, 6, 8, 2, 11, 10};
    // Of ten levels, every one named (an order naming levels that do not exist is mended).
    const std::vector<std::int32_t> sameLengthOrder = {5, 3, 9, 4, 7, 6, 8, 2, 1, 0};
    // A stored order of another length is replaced while the level is below the level count and
    // kept from there on. With 12 levels, level 11 still gets a new order and level 12 keeps its
    // ten entries. With 8 levels, level 3 is in the first pass, so the ten entries give way to 0
    // to 7.
    const struct {
        const char* what;
        int levelCount;
        int level;
        std::vector<std::int32_t> stored;
        std::vector<std::int32_t> expected;
    } cases[] = {
        {"levels were added, still in the first pass", 12, 4, loopOrder, Range(12)},
        {"levels were added, already in the loop", 12, 14, loopOrder, loopOrder},
        {"the last first-pass level", 12, 11, loopOrder, Range(12)},
        {"the first loop level", 12, 12, loopOrder, loopOrder},
        {"same length", 10, 4, sameLengthOrder, sameLengthOrder},
        {"levels were removed, still in the first pass", 8, 3, loopOrder, Range(8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        preferences.SetInt("Level", c.level);
        preferences.SetString("LevelList", LevelList{c.stored}.ToJson());
        LevelManager manager = SceneLevels(c.levelCount);
        engine::LogCapture log;
        manager.Initialize();
        EXPECT_EQ(manager.LevelId(), c.level);
        EXPECT_EQ(manager.levelList.levels, c.expected);
        EXPECT_EQ(StoredLevels(), c.expected);
        // That line belongs to creating an order where none was stored; renewing one must not
        // write it.
        EXPECT_FALSE(log.Contains("Create level List", engine::LogLevel::Info));
    }
}

TEST_F(LevelManagerTest, ADamagedStoredOrderIsReportedAndCreatedAnew) {
    // Three kinds of damage: text that is cut off, a readable list without entries, and an entry
    // of the wrong type.
    for (const char* damaged : {"{\"levels\":[1,2", R"({"levels":[]})", R"({"levels":["a"]})"}) {
        SCOPED_TRACE(damaged);
        // With five levels, 14 is far into the loop, where a wrong length alone would not renew
        // the order. The full range expected below is therefore due to the damage.
        preferences.SetInt("Level", 14);
        preferences.SetString("LevelList", damaged);
        LevelManager manager = SceneLevels(5);
        engine::LogCapture log;
        manager.Initialize();
        EXPECT_TRUE(log.Contains(damaged, engine::LogLevel::Error));
        EXPECT_EQ(StoredLevels(), Range(5));
    }
}

// Hand-edited progress is mended to the nearest value the game can play, each mended value
// with one line in the log, and stored so; nothing shows the edited value.
TEST_F(LevelManagerTest, OutOfRangeProgressIsRepairedWithOneLineEach) {
    // Entries outside 0 to 4 are dropped and the rest keep their order, so 2, 9, 3, -1, 4 becomes
    // 2, 3, 4. That short list stays because level 7 is in the loop. In the last row the level is
    // mended to 0 first, which is in the first pass; dropping 12 leaves one entry, the wrong
    // length there, so the full order is created without a further line.
    const struct {
        const char* what;
        int level;
        std::vector<std::int32_t> stored;
        int expectedLevel;
        std::vector<std::int32_t> expected;
        std::vector<std::string> lines;
    } cases[] = {
        {"a negative level",
         -3,
         Range(5),
         0,
         Range(5),
         {"The stored \"Level\" -3 is below 0; it is set to 0"}},
        {"a loop naming levels that do not exist",
         7,
         {2, 9, 3, -1, 4},
         7,
         {2, 3, 4},
         {"The stored \"LevelList\" (\"{\"levels\":[2,9,3,-1,4]}\") names levels that do not "
          "exist (there are 5); they are left out"}},
        {"a loop naming no level that exists",
         7,
         {7, 8},
         7,
         Range(5),
         {"The stored \"LevelList\" (\"{\"levels\":[7,8]}\") names only levels that do not "
          "exist (there are 5); it is created anew with every level"}},
        {"both at once",
         -1,
         {1, 12},
         0,
         Range(5),
         {"The stored \"Level\" -1 is below 0; it is set to 0",
          "The stored \"LevelList\" (\"{\"levels\":[1,12]}\") names levels that do not exist "
          "(there are 5); they are left out"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        preferences.SetInt("Level", c.level);
        preferences.SetString("LevelList", LevelList{c.stored}.ToJson());
        LevelManager manager = SceneLevels(5);
        engine::LogCapture log;
        manager.Initialize();
        EXPECT_EQ(manager.LevelId(), c.expectedLevel);
        // The fallback -100 matches no expected level, so a missing key would show up here.
        EXPECT_EQ(preferences.GetInt("Level", -100), c.expectedLevel);
        EXPECT_EQ(manager.levelList.levels, c.expected);
        EXPECT_EQ(StoredLevels(), c.expected);
        std::vector<std::string> repairs;
        // Other errors may be logged during Initialize; only the repair lines are compared, in
        // full and in order.
        for (const std::string& line : log.Errors())
            if (line.starts_with("The stored"))
                repairs.push_back(line);
        EXPECT_EQ(repairs, c.lines);
    }
}

TEST_F(LevelManagerTest, ChoosingTheLevelTakesBothRemainders) {
    // The level number modulo the order's length picks an entry, and that entry modulo the level
    // count picks the level. Level 4 gives position 1, entry 15, and with six levels index 3.
    // Level -1 wraps to position 2, which holds 4.
    const LevelList order{{3, 15, 4}};
    const struct {
        std::int64_t levelId;
        int levelCount;
        int expected;
    } cases[] = {
        {0, 10, 3},  {2, 10, 4},
        {3, 10, 3},  {1, 10, 5}, // an entry beyond the level count still picks a level
        {4, 6, 3},               // 15 mod 6
        {-1, 10, 4},             // a damaged negative "Level" stays inside the order
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelManager::ChooseLevelIndex(c.levelId, order, c.levelCount), c.expected)
            << "level " << c.levelId << " of " << c.levelCount;
    // A negative entry wraps as well: 5 mod 1 is position 0, and -7 with ten levels becomes 3,
    // where the plain % operator would give -7.
    EXPECT_EQ(LevelManager::ChooseLevelIndex(5, LevelList{{-7}}, 10), 3);
}

TEST(LevelManagerNameTest, NameFromPathIsTheFileNameWithoutItsExtension) {
    // The name runs from the last "/" to the last "." after it. Earlier dots stay, as in
    // "Level.v2", a dot in a folder name does not count, and a file name that is only an extension
    // gives an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"levels/Level 03.scene", "Level 03"},
        {"Level 03.scene", "Level 03"}, // no "/": a bare file name
        {"a/b/Level.v2.scene", "Level.v2"},
        {"levels.old/Level 1.scene", "Level 1"},
        {"levels/.scene", ""},
    };
    for (auto [path, name] : cases)
        EXPECT_EQ(LevelManager::NameFromPath(path), name) << path;
}

} // namespace
} // namespace Kel::Managers
