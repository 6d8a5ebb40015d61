/*
 * Checks that the enemy list is turned into one record for each kind, in the order of EnemyKinds,
 * and that a mistake in it is named by file and field. The helpers build the JSON text: EntryText
 * writes one entry, FileText joins one for each kind after letting the caller change the list, and
 * ErrorOf parses and loads the result and returns the message. A test can thus spoil one entry of
 * an otherwise valid file. Two tests read from the disk instead: the game's own file and one that
 * is cut off.
 */
#include "content/EnemyDataLoader.h"

#include "services/PoolID.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Managers::Pool::PoolID;
using Kel::Managers::Pool::PoolIDName;

// One entry with sensible numbers and `extra` fields after them; the bomb enemy's bomb is
// there unless left out.
std::string EntryText(PoolID kind, std::string_view extra, bool withBomb) {
    // `extra` goes last and must bring its own leading comma. It may repeat a field to replace its
    // value: with "speed": 1.5 followed by "speed": 0, the tests expect 0 to be read.
    std::string text = "{\"kind\": \"" + std::string(PoolIDName(kind)) +
                       "\", \"startHealth\": 100, \"speed\": 1.5, \"runSpeed\": 1, "
                       "\"moneyValue\": 2, \"exp\": 1, \"startScale\": 0.9, "
                       "\"explosionPercent\": 0.3, \"otherDeadArcherCount\": 0";
    if (withBomb)
        text += ", \"bomb\": {\"radius\": 3, \"damage\": 200}";
    return text + std::string(extra) + "}";
}

// Gives a valid entry for any kind, as only the bomb kind gets a bomb; the longer form is for
// entries that break this rule.
std::string EntryText(PoolID kind, std::string_view extra = "") {
    return EntryText(kind, extra, kind == BombEnemyKind);
}

// A file listing every enemy kind, with `change` applied to the list of entry texts.
std::string FileText(const std::function<void(std::vector<std::string>&)>& change = {}) {
    // Entry i belongs to EnemyKinds[i], which is why the tests can name places such as enemies[3]
    // in advance.
    std::vector<std::string> entries;
    for (PoolID kind : EnemyKinds)
        entries.push_back(EntryText(kind));
    // Calling an empty std::function would throw, so no change is asked for when none was given.
    if (change)
        change(entries);
    std::string text = "{\"enemies\": [";
    // The commas are set after the change, so entries added or erased still leave valid JSON.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ", " : "") + entries[i];
    return text + "]}";
}

// Parsing and loading run in one lambda, so the message is returned whichever of them fails.
std::string ErrorOf(const std::string& text) {
    return Testing::ErrorOf([&] { LoadEnemyData(DataReader::Parse(text, "enemies.json")); });
}

TEST(EnemyDataLoaderTest, TheGamesFileGivesEveryKindInOrder) {
    const std::vector<EnemyData> enemies = LoadEnemyDataFile();
    ASSERT_EQ(enemies.size(), EnemyKinds.size());
    for (std::size_t i = 0; i < enemies.size(); ++i)
        EXPECT_EQ(enemies[i].kind, EnemyKinds[i]);
    // Index 3 is the bomb enemy although its name says level 5: the order is that of EnemyKinds,
    // not of the numbers in the names.
    const EnemyData& bomber = enemies[3];
    ASSERT_EQ(bomber.kind, BombEnemyKind);
    EXPECT_GT(bomber.bombRadius, 0.0f);
    EXPECT_GT(bomber.bombDamage, 0.0f);
}

TEST(EnemyDataLoaderTest, EntriesMayStandInAnyOrder) {
    const std::string text = FileText([](std::vector<std::string>& entries) {
        // The first kind's entry moves to the end and is then replaced by one whose numbers all
        // differ, so a value stored in the wrong field would show.
        std::swap(entries.front(), entries.back());
        entries.back() = "{\"kind\": \"EnemyLevel1\", \"startHealth\": 45, \"speed\": 2.5, "
                         "\"runSpeed\": 1.2, \"moneyValue\": 3, \"exp\": 0, \"startScale\": 0.7, "
                         "\"explosionPercent\": 0.5, \"otherDeadArcherCount\": 1}";
    });
    const std::vector<EnemyData> enemies = LoadEnemyData(DataReader::Parse(text, "enemies.json"));
    ASSERT_EQ(enemies.size(), EnemyKinds.size());
    const EnemyData& first = enemies.front();
    // EnemyLevel1 stood last in the text and must still come out first.
    EXPECT_EQ(first.kind, PoolID::EnemyLevel1);
    EXPECT_FLOAT_EQ(first.startHealth, 45.0f);
    EXPECT_FLOAT_EQ(first.speed, 2.5f);
    EXPECT_FLOAT_EQ(first.runSpeed, 1.2f);
    EXPECT_EQ(first.moneyValue, 3);
    EXPECT_FLOAT_EQ(first.exp, 0.0f);
    EXPECT_FLOAT_EQ(first.startScale, 0.7f);
    EXPECT_FLOAT_EQ(first.explosionPercent, 0.5f);
    EXPECT_EQ(first.otherDeadArcherCount, 1);
    EXPECT_EQ(enemies.back().kind, PoolID::EnemyGiantLevel6);
}

TEST(EnemyDataLoaderTest, MistakesNameTheFileAndTheField) {
    // The messages are searched for, not compared whole, so a long list of accepted kinds can be
    // cut short. Indexes follow from the change made: a seventh entry is enemies[6], and erasing
    // from index 4 leaves the last two kinds missing, named in the order of EnemyKinds.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {FileText([](auto& e) { e[1] = EntryText(PoolID::Arrow); }),
         "enemies.json: enemies[1].kind: expected one of \"EnemyLevel1\""},
        {FileText([](auto& e) { e[2] = EntryText(PoolID::EnemySwordLevel3, ", \"speed\": 0"); }),
         "enemies.json: enemies[2].speed: expected a number from 0.001 to 100, found a whole "
         "number 0"},
        {FileText(
             [](auto& e) { e[0] = EntryText(PoolID::EnemyLevel1, ", \"startHealth\": \"lots\""); }),
         "enemies.json: enemies[0].startHealth: expected a number"},
        {FileText([](auto& e) {
             e[5] = EntryText(PoolID::EnemyGiantLevel6, ", \"explosionPercent\": 1.5");
         }),
         "enemies.json: enemies[5].explosionPercent: expected a number from 0.001 to 1"},
        {FileText([](auto& e) {
             // 1.5 lies within the range but is not whole, so the type of the number is what fails
             // here.
             e[4] = EntryText(PoolID::EnemySpearShieldLevel4, ", \"moneyValue\": 1.5");
         }),
         "enemies.json: enemies[4].moneyValue: expected a whole number from 0 to 100000"},
        {FileText([](auto& e) { e[1] = "{\"kind\": \"EnemyLevel2\", \"startHealth\": 50}"; }),
         "enemies.json: enemies[1].speed: is missing"},
        {FileText([](auto& e) { e.push_back(EntryText(PoolID::EnemyLevel2)); }),
         "enemies.json: enemies[6].kind: the enemy kind \"EnemyLevel2\" has an entry already "
         "(at enemies[1])"},
        {FileText([](auto& e) { e.erase(e.begin() + 4, e.end()); }),
         "enemies.json: enemies: every enemy kind needs an entry; missing: "
         "EnemySpearShieldLevel4, EnemyGiantLevel6"},
        {FileText([](auto& e) { e[3] = EntryText(PoolID::EnemyBombLevel5, "", false); }),
         "enemies.json: enemies[3].bomb: is missing"},
        {FileText([](auto& e) {
             // A bomb on a kind that carries none is refused rather than ignored.
             e[0] = EntryText(PoolID::EnemyLevel1, ", \"bomb\": {\"radius\": 3, \"damage\": 9}");
         }),
         "enemies.json: enemies[0].bomb: EnemyLevel1 carries no bomb; only EnemyBombLevel5 has "
         "one"},
        {FileText([](auto& e) {
             // The usual bomb is left out, so the one with the negative radius is the only one in
             // the entry.
             e[3] = EntryText(PoolID::EnemyBombLevel5,
                              ", \"bomb\": {\"radius\": -3, \"damage\": 200}", false);
         }),
         "enemies.json: enemies[3].bomb.radius: expected a number from 0.001 to 100"},
        {"{\"enemies\": {}}", "enemies.json: enemies: expected a list of enemy kinds"},
        {"[]", "enemies.json: expected an object with the list enemies"},
    };
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos)
            << "got: " << ErrorOf(c.text) << "\nwanted: " << c.message;
}

TEST(EnemyDataLoaderTest, ADamagedFileIsReportedWithItsPath) {
    const std::filesystem::path file =
        std::filesystem::path(BOWLINE_TEST_HELPER_DIR) / "enemies-damaged.json";
    {
        // The inner block closes the stream, so the text is on the disk before the loader opens
        // the file.
        std::ofstream out(file);
        out << "{\"enemies\": [{\"kind\": \"EnemyLevel1\", ";
    }
    // Catching DataError by hand also checks the type of the exception; another type would escape
    // and fail the test.
    try {
        LoadEnemyDataFile(file);
        ADD_FAILURE() << "a cut-off file was taken";
    } catch (const DataError& error) {
        EXPECT_NE(std::string(error.what()).find(file.string() + ": is not valid JSON"),
                  std::string::npos)
            << error.what();
    }
    std::filesystem::remove(file);
}

} // namespace
} // namespace content
