/*
 * Checks that level files are read into LevelData and that a mistake in one is reported with the
 * file's name and the path of the field. The tests of single rules take SmallFile, a valid
 * document of one level, change it through helpers that return references into it, and load it
 * again from text. The last tests read the game's own files and hold the whole run of levels to
 * rules about skills, chapters and rising enemy health. Skills come from a made-up catalogue
 * throughout, so the level data is judged apart from the game's skill data.
 */
#include "content/LevelDataLoader.h"

#include "content/EnemyDataLoader.h"
#include "content/LevelManagerLoader.h"
#include "presentation/ColorPalette.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Bowline::SpawnPointArea;
using Kel::Managers::Pool::PoolID;

// The scenes a level file has to cover, one entry for each. Load falls back on this list, which
// matches the single entry of SmallFile.
const std::vector<std::string> OneScene = {"levels/Level 1.scene"};

// One level with two areas and one wave of two groups; each case breaks one thing of it.
nlohmann::json SmallFile() {
    // Several numbers sit right at a limit, so that a case can cross it with one change. The first
    // group puts 2 + 1 = 3 enemies on an area of 3 positions, the second puts 2 on 2, and three
    // skills are the fewest that a newSkillLimit of 2 allows. The second group has no wait, which
    // brings in the default. Each call parses a new document, so a caller may change its own
    // freely.
    return nlohmann::json::parse(R"({"levels": [{
        "scene": "levels/Level 1.scene", "archerTiles": 8, "targetExp": 3, "consNumber": 6,
        "newSkillLimit": 2, "skills": ["CoolDownSkill", "BombArrow", "FireArrow"],
        "spawnAreas": [
            {"area": "Mid2", "positions": [[-1, 0, 20], [1, 0, 20]]},
            {"area": "Mid3HorizontalMidPositionZ", "positions": [[-2, 0, 25], [0, 0, 25], [2, 0, 25]]}
        ],
        "hazards": [{"position": [1, 0, 12], "size": [2, 1, 0.5], "damage": 45}],
        "variants": [{"waves": [{"groups": [
            {"area": "Mid3HorizontalMidPositionZ",
             "enemies": [{"kind": "EnemyLevel2", "count": 2}, {"kind": "EnemyGiantLevel6", "count": 1}],
             "wait": 1.5},
            {"area": "Mid2", "enemies": [{"kind": "EnemyLevel1", "count": 2}]}
        ]}]}]
    }]})");
}

// Every skill with its kind and a name; the level data only picks from them.
std::vector<SkillData> Catalogue() {
    std::vector<SkillData> skills;
    // The index is cast straight to the kind, so this holds as long as SkillKindNames keeps the
    // order of the enum. The word "card" in the names lets a test tell that a whole catalogue
    // entry was taken over and not just its kind.
    for (std::size_t i = 0; i < SkillKindNames.size(); ++i) {
        SkillData skill;
        skill.kind = static_cast<SkillKind>(i);
        skill.Name = std::string(SkillKindNames[i]) + " card";
        skills.push_back(skill);
    }
    return skills;
}

// Turns the document into text and parses it again, so a changed document takes the same way in as
// a file would. The name "levels.json" given here is the one that the expected messages begin
// with. No enemy data is passed, so the levels come back without enemy strengths.
std::vector<LevelData> Load(const nlohmann::json& file,
                            const std::vector<std::string>& scenes = OneScene) {
    return LoadLevelData(DataReader::Parse(file.dump(), "levels.json"), scenes, Catalogue());
}

TEST(LevelDataLoaderTest, ReadsEveryFieldAndSpellsOutTheEnemiesOfEachGroup) {
    const std::vector<LevelData> levels = Load(SmallFile());
    ASSERT_EQ(levels.size(), 1u);
    const LevelData& level = levels[0];
    EXPECT_EQ(level.scene, "levels/Level 1.scene");
    EXPECT_EQ(level.archerTiles, 8);
    EXPECT_FLOAT_EQ(level.targetExp, 3.0f);
    EXPECT_FLOAT_EQ(level.consNumber, 6.0f);
    EXPECT_EQ(level.newSkillLimit, 2);
    ASSERT_EQ(level.skills.size(), 3u);
    EXPECT_EQ(level.skills[0].kind, SkillKind::CoolDownSkill) << "in authored order";
    EXPECT_EQ(level.skills[0].Name, "CoolDownSkill card") << "the catalogue's entry";
    EXPECT_EQ(level.skills[2].kind, SkillKind::FireArrow);
    // The areas keep the order of the file, so index 1 is the one with three positions, and its
    // last point is the [2, 0, 25] written there.
    ASSERT_EQ(level.spawnAreas.size(), 2u);
    EXPECT_EQ(level.spawnAreas[1].SpawnPointArea, SpawnPointArea::Mid3HorizontalMidPositionZ);
    EXPECT_EQ(level.spawnAreas[1].SpawnPoints[2], (engine::Vector3{2, 0, 25}));
    ASSERT_EQ(level.hazards.size(), 1u);
    EXPECT_EQ(level.hazards[0].position, (engine::Vector3{1, 0, 12}));
    EXPECT_EQ(level.hazards[0].size, (engine::Vector3{2, 1, 0.5f}));
    EXPECT_FLOAT_EQ(level.hazards[0].damage, 45.0f);

    ASSERT_EQ(level.variants.size(), 1u);
    ASSERT_EQ(level.variants[0].size(), 1u);
    const auto& groups = level.variants[0][0].Wave;
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].TargetArea, SpawnPointArea::Mid3HorizontalMidPositionZ);
    // Counts are spelled out in the order they are written: two of EnemyLevel2 and one
    // EnemyGiantLevel6 become three ids, one for each enemy to spawn.
    EXPECT_EQ(
        groups[0].SpawnEnemyTypes,
        (std::vector<PoolID>{PoolID::EnemyLevel2, PoolID::EnemyLevel2, PoolID::EnemyGiantLevel6}));
    EXPECT_FLOAT_EQ(groups[0].WaitNextWaveTime, 1.5f);
    EXPECT_EQ(groups[1].SpawnEnemyTypes,
              (std::vector<PoolID>{PoolID::EnemyLevel1, PoolID::EnemyLevel1}));
    EXPECT_FLOAT_EQ(groups[1].WaitNextWaveTime, 2.0f) << "the wait may be left out";
}

TEST(LevelDataLoaderTest, EntriesComeInTheOrderOfTheLevelScenes) {
    nlohmann::json file = SmallFile();
    // A copy, so the changes below leave the first entry as it was.
    nlohmann::json second = file["levels"][0];
    second["scene"] = "levels/Level 2.scene";
    second["archerTiles"] = 16;
    // Puts the entry for the second scene ahead of the first, so the file's order is the reverse
    // of the scene list. The tile counts, 8 and 16, then show which entry ended up where.
    file["levels"].insert(file["levels"].begin(), second);
    const std::vector<LevelData> levels =
        Load(file, {"levels/Level 1.scene", "levels/Level 2.scene"});
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].archerTiles, 8);
    EXPECT_EQ(levels[1].archerTiles, 16);
}

// One mistake and the message it must lead to. `change` edits a fresh SmallFile in place, and
// `error` needs to be only a part of the message, so long lists of allowed values can be left off.
// The name ends up in the test's name and must be unique, with letters, digits and underscores
// only.
struct BadCase {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    std::string error;
};

// Lets GoogleTest show a failing case by its name, where it would otherwise print the bytes of a
// struct that holds a function.
void PrintTo(const BadCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelDataLoaderBadFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(LevelDataLoaderBadFileTest, NamesTheFileAndTheField) {
    nlohmann::json file = SmallFile();
    GetParam().change(file);
    // A file that loads after all gives "no error" here, which contains none of the expected
    // texts, so a rule that stops being enforced fails its case.
    const std::string error = Testing::ErrorOf([&] { Load(file); });
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Gives a reference into the document, so assigning through it changes the file under test. On a
// document that is not const, operator[] adds a key that is missing, which is how fields such as
// "chapter" or "skillPlaces" get in.
nlohmann::json& Level(nlohmann::json& file) {
    return file["levels"][0];
}
// Counts within the first wave of the first variant: 0 is the group on the area with three
// positions, 1 the group on Mid2.
nlohmann::json& Group(nlohmann::json& file, int index) {
    return Level(file)["variants"][0]["waves"][0]["groups"][index];
}

// Two chapters, the level in the second, with a name and tougher enemies.
void InChapters(nlohmann::json& file) {
    // Meadow has no look, which is allowed, while Canyon has a full one with two sky sets, the
    // fewest a palette may have. The very last colour has eight digits where the others have six,
    // so both lengths get read. Cases that break a chapter call this first and then spoil one part
    // of the result.
    file["chapters"] = nlohmann::json::parse(R"([
        {"name": "Meadow"},
        {"name": "Canyon", "look": {"ground": "#B8683E", "path": "#E0B27A", "sky": [
            {"blockColor": "#F2D36B", "TopColor": "#2B6FB0", "BottomColor": "#F6D7A7"},
            {"blockColor": "#E8B07A", "TopColor": "#3F4FA0", "BottomColor": "#F2B88080"}]}}
    ])");
    Level(file)["chapter"] = "Canyon";
    Level(file)["name"] = "Dusty Trail";
    Level(file)["enemyHealth"] = 1.5;
    Level(file)["enemySpeed"] = 1.25;
}

// The paths in the messages count from 0, so `levels[0].variants[0].waves[0].groups[1]` is the
// second group of the first wave. Where a count is part of the message, it follows from SmallFile:
// MoreEnemiesThanPositions raises the first count from 2 to 3, which with the one giant makes 4
// enemies on 3 positions. AreaWithTooFewPositions takes one of three points away and is told of 2.
// For a new rule, add a case that breaks that rule and as little else as possible.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelDataLoaderBadFileTest,
    ::testing::Values(
        BadCase{"NoLevels", [](nlohmann::json& f) { f.erase("levels"); },
                "levels.json: levels: is missing"},
        BadCase{"SceneWithoutEntry",
                [](nlohmann::json& f) { f["levels"] = nlohmann::json::array(); },
                "levels.json: levels: every level scene needs an entry; missing: levels/Level "
                "1.scene"},
        BadCase{"UnknownScene",
                [](nlohmann::json& f) { Level(f)["scene"] = "levels/Level 9.scene"; },
                "levels.json: levels[0].scene: expected one of \"levels/Level 1.scene\""},
        BadCase{
            "SceneTwice", [](nlohmann::json& f) { f["levels"].push_back(f["levels"][0]); },
            "levels.json: levels[1].scene: the level scene \"levels/Level 1.scene\" has an entry "
            "already (at levels[0])"},
        BadCase{"TooManyTiles", [](nlohmann::json& f) { Level(f)["archerTiles"] = 17; },
                "levels.json: levels[0].archerTiles: expected a whole number from 1 to 16"},
        BadCase{"NoThreshold", [](nlohmann::json& f) { Level(f)["targetExp"] = 0; },
                "levels.json: levels[0].targetExp: expected a number from"},
        BadCase{"UnknownArea",
                [](nlohmann::json& f) { Level(f)["spawnAreas"][0]["area"] = "Middle"; },
                "levels.json: levels[0].spawnAreas[0].area: expected one of"},
        BadCase{"AreaWithTooFewPositions",
                [](nlohmann::json& f) { Level(f)["spawnAreas"][1]["positions"].erase(0); },
                "levels.json: levels[0].spawnAreas[1].positions: the area "
                "\"Mid3HorizontalMidPositionZ\" has 3 positions, found 2"},
        BadCase{"AreaTwice", [](nlohmann::json& f) { Level(f)["spawnAreas"][1]["area"] = "Mid2"; },
                "levels.json: levels[0].spawnAreas[1].area: the area \"Mid2\" is laid out twice"},
        BadCase{"PointOfTwoNumbers",
                [](nlohmann::json& f) {
                    // The braces make a JSON array of two numbers, so the point lacks one
                    // coordinate.
                    Level(f)["spawnAreas"][0]["positions"][1] = {1, 20};
                },
                "levels.json: levels[0].spawnAreas[0].positions[1]: expected a point of three "
                "numbers"},
        BadCase{"SpawnInsideTheAttackLine",
                [](nlohmann::json& f) { Level(f)["spawnAreas"][0]["positions"][0][2] = 5; },
                "levels.json: levels[0].spawnAreas[0].positions[0]: a spawn position on the field"},
        BadCase{"SpawnBesideTheField",
                [](nlohmann::json& f) { Level(f)["spawnAreas"][0]["positions"][0][0] = -7; },
                "levels.json: levels[0].spawnAreas[0].positions[0]: a spawn position on the field"},
        BadCase{"GroupOnAnAreaNotLaidOut", [](nlohmann::json& f) { Group(f, 1)["area"] = "Back4"; },
                "levels.json: levels[0].variants[0].waves[0].groups[1].area: an area of this "
                "level's spawnAreas; \"Back4\" is not laid out"},
        BadCase{"MoreEnemiesThanPositions",
                [](nlohmann::json& f) { Group(f, 0)["enemies"][0]["count"] = 3; },
                "levels.json: levels[0].variants[0].waves[0].groups[0].enemies: at most 3 "
                "enemies, one for each position of the area; found 4"},
        BadCase{"NotAnEnemy",
                [](nlohmann::json& f) { Group(f, 1)["enemies"][0]["kind"] = "Arrow"; },
                "levels.json: levels[0].variants[0].waves[0].groups[1].enemies[0].kind: "
                "expected one of"},
        BadCase{"NoEnemyCounted", [](nlohmann::json& f) { Group(f, 1)["enemies"][0]["count"] = 0; },
                "levels.json: levels[0].variants[0].waves[0].groups[1].enemies[0].count: "
                "expected a whole number from 1 to 2"},
        BadCase{"WaveWithoutEnemies",
                [](nlohmann::json& f) {
                    // Both groups have to be emptied, because the rule is about the wave as a
                    // whole: with only one of them empty, the other would still bring two or three
                    // enemies.
                    Group(f, 0)["enemies"] = nlohmann::json::array();
                    Group(f, 1)["enemies"] = nlohmann::json::array();
                },
                "levels.json: levels[0].variants[0].waves[0].groups: a wave needs at least one "
                "enemy"},
        BadCase{
            "VariantWithoutWaves",
            [](nlohmann::json& f) { Level(f)["variants"][0]["waves"] = nlohmann::json::array(); },
            "levels.json: levels[0].variants[0].waves: a variant needs at least one wave"},
        BadCase{"NoVariants",
                [](nlohmann::json& f) { Level(f)["variants"] = nlohmann::json::array(); },
                "levels.json: levels[0].variants: a level needs at least one variant"},
        BadCase{"NegativeWait", [](nlohmann::json& f) { Group(f, 0)["wait"] = -1; },
                "levels.json: levels[0].variants[0].waves[0].groups[0].wait: expected a number"},
        BadCase{"HazardBehindTheArchers",
                [](nlohmann::json& f) { Level(f)["hazards"][0]["position"][2] = 2; },
                "levels.json: levels[0].hazards[0].position: a place on the field between the "
                "attack line"},
        BadCase{"FlatHazard", [](nlohmann::json& f) { Level(f)["hazards"][0]["size"][1] = 0; },
                "levels.json: levels[0].hazards[0].size: a size above 0 on every axis"},
        BadCase{"NoSkills", [](nlohmann::json& f) { Level(f).erase("skills"); },
                "levels.json: levels[0].skills: is missing"},
        BadCase{"UnknownSkill", [](nlohmann::json& f) { Level(f)["skills"][1] = "Boomerang"; },
                "levels.json: levels[0].skills[1]: expected one of \"BombArrow\""},
        // The turret, the saw and the arrow rain's emitter stand where the level puts them.
        BadCase{"FieldSkillWithoutPlaces",
                [](nlohmann::json& f) { Level(f)["skills"][0] = "TaretSkill"; },
                "levels.json: levels[0].skillPlaces: is missing"},
        BadCase{"FieldSkillWithoutItsPlace",
                [](nlohmann::json& f) {
                    Level(f)["skills"][0] = "SawSkill";
                    // A pair that starts with a string turns into an object member, so this is
                    // {"TaretSkill": [0, 0, 10]}. The places are there this time, but the one for
                    // the skill on offer is not, and the path in the message names that skill.
                    Level(f)["skillPlaces"] = {{"TaretSkill", {0, 0, 10}}};
                },
                "levels.json: levels[0].skillPlaces.SawSkill: is missing"},
        BadCase{"FieldSkillOffTheField",
                [](nlohmann::json& f) {
                    Level(f)["skills"][0] = "ArrowRainSkill";
                    // Only z is out of range here, at 40. Skill places have other limits than
                    // spawn positions and hazards: a z of -3 or 2 is accepted in a later test,
                    // while a spawn at 5 and a hazard at 2 are refused.
                    Level(f)["skillPlaces"] = {{"ArrowRainSkill", {0, 0, 40}}};
                },
                "levels.json: levels[0].skillPlaces.ArrowRainSkill: a place on the field"},
        BadCase{"SkillTwice", [](nlohmann::json& f) { Level(f)["skills"][2] = "BombArrow"; },
                "levels.json: levels[0].skills[2]: \"BombArrow\" is on offer already"},
        // A pool of fewer than two skills would never finish drawing the second card.
        BadCase{"TooFewSkillsForTheLimit",
                [](nlohmann::json& f) { Level(f)["skills"].erase(2); },
                "levels.json: levels[0].skills: at least newSkillLimit + 1 = 3 skills, so that "
                "every level-up has two different cards; found 2"},
        BadCase{"ChapterNotListed",
                [](nlohmann::json& f) {
                    // Comes first because it sets the level's chapter itself, which the next line
                    // then replaces. Without the chapter list, "Swamp" would lead to the message
                    // of the case that follows.
                    InChapters(f);
                    Level(f)["chapter"] = "Swamp";
                },
                "levels.json: levels[0].chapter: expected one of \"Meadow\", \"Canyon\""},
        BadCase{"ChapterWithoutChapters", [](nlohmann::json& f) { Level(f)["chapter"] = "Swamp"; },
                "levels.json: levels[0].chapter: a chapter of the file's \"chapters\", and the "
                "file lists none"},
        BadCase{"ChapterNamedTwice",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // Renames the first chapter, yet the message points at chapters[1]: the entry
                    // that repeats a name is the one reported.
                    f["chapters"][0]["name"] = "Canyon";
                },
                "levels.json: chapters[1].name: the chapter \"Canyon\" is named twice"},
        BadCase{"ChapterWithoutName",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // The level is in Canyon, so it is an unused chapter that loses its name;
                    // chapters are checked whether or not a level refers to them.
                    f["chapters"][0].erase("name");
                },
                "levels.json: chapters[0].name: is missing"},
        BadCase{"LookWithoutPath",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // A look may be left out as a whole, as Meadow's is, but one that is given
                    // needs its path colour.
                    f["chapters"][1]["look"].erase("path");
                },
                "levels.json: chapters[1].look.path: is missing"},
        BadCase{"LookNotAnObject",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // A valid colour, but in the place where the object with ground, path and sky
                    // belongs.
                    f["chapters"][1]["look"] = "#B8683E";
                },
                "levels.json: chapters[1].look: expected an object with the chapter's"},
        BadCase{"GroundNotAColour",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // Colours are written as hex digits after a #, so a colour word is refused.
                    f["chapters"][1]["look"]["ground"] = "green";
                },
                "levels.json: chapters[1].look.ground: expected a colour written"},
        BadCase{"SkyOfOneSet",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // Leaves one of Canyon's two sky sets, one short of the minimum.
                    f["chapters"][1]["look"]["sky"].erase(1);
                },
                "levels.json: chapters[1].look.sky: has 1 colour sets; a palette needs at least 2"},
        BadCase{"EmptyLevelName",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // SmallFile has no name and still loads, so a name may be missing; what is
                    // refused is one that is there but empty.
                    Level(f)["name"] = "";
                },
                "levels.json: levels[0].name: expected a name that is not empty"},
        BadCase{"HealthFactorOfZero",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // The factor multiplies each kind's health, so zero would leave enemies with
                    // none. The smallest factor accepted is 0.1.
                    Level(f)["enemyHealth"] = 0;
                },
                "levels.json: levels[0].enemyHealth: expected a number from 0.1 to 100"},
        BadCase{"SpeedFactorTooHigh",
                [](nlohmann::json& f) {
                    InChapters(f);
                    // One above the upper limit of 4; the speed factor has a narrower range than
                    // the one for health.
                    Level(f)["enemySpeed"] = 5;
                },
                "levels.json: levels[0].enemySpeed: expected a number from 0.25 to 4"},
        BadCase{"LimitOfOne", [](nlohmann::json& f) { Level(f)["newSkillLimit"] = 1; },
                "levels.json: levels[0].newSkillLimit: at least 2"},
        BadCase{"LimitPastTheSymbolSlots",
                [](nlohmann::json& f) {
                    // A limit of 6 also asks for 6 + 1 = 7 skills, and only four are listed, so
                    // this level breaks two rules. The message wanted is the one about the symbol
                    // slots, so changing the order of those two checks can make this case fail.
                    Level(f)["newSkillLimit"] = 6;
                    Level(f)["skills"] = {"BombArrow", "FireArrow", "LightningArrow",
                                          "CoolDownSkill"};
                },
                "levels.json: levels[0].newSkillLimit: at most 5, the number of symbol slots in "
                "the skill row"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

// A level in a chapter: its names, the chapter's number and look, and its enemies' numbers
// from the kinds' own times its factors. A file without chapters still loads as before.
TEST(LevelDataLoaderTest, ALevelInAChapterTakesItsLookAndScalesItsEnemies) {
    nlohmann::json file = SmallFile();
    // Loaded before the chapters go in, to pin down what a level without one holds: an empty name,
    // number 0 and no look. The level is kept by value because the vector it comes from is gone at
    // the end of the statement.
    const LevelData plain = Load(file).at(0);
    EXPECT_TRUE(plain.chapter.empty());
    EXPECT_EQ(plain.chapterNumber, 0);
    EXPECT_EQ(plain.look, nullptr);
    EXPECT_TRUE(plain.enemyStrengths.empty()) << "read without the enemy data";

    InChapters(file);
    // Data for a single kind, so the level can work out a strength for the giant and for no other
    // kind. That is what the null check on EnemyLevel1 relies on further down.
    EnemyData giant;
    giant.kind = PoolID::EnemyGiantLevel6;
    giant.startHealth = 600.0f;
    giant.speed = 0.8f;
    giant.runSpeed = 0.6f;
    const std::vector<LevelData> levels = LoadLevelData(
        DataReader::Parse(file.dump(), "levels.json"), OneScene, Catalogue(), {giant});
    const LevelData& level = levels.at(0);
    EXPECT_EQ(level.name, "Dusty Trail");
    EXPECT_EQ(level.chapter, "Canyon");
    EXPECT_EQ(level.chapterNumber, 2) << "counted from 1 in file order";
    // Stops the test here when there is no look, since the next lines go through the pointer.
    ASSERT_NE(level.look, nullptr);
    EXPECT_EQ(level.look->ground, *engine::Color::FromHex("#B8683E"));
    EXPECT_EQ(level.look->path, *engine::Color::FromHex("#E0B27A"));
    ASSERT_NE(level.look->sky, nullptr);
    ASSERT_EQ(level.look->sky->colors.size(), 2u);
    // The colour with eight digits, which would differ if the last two were dropped.
    EXPECT_EQ(level.look->sky->colors[1].BottomColor, *engine::Color::FromHex("#F2B88080"));
    EXPECT_FLOAT_EQ(level.enemyHealth, 1.5f);
    EXPECT_FLOAT_EQ(level.enemySpeed, 1.25f);
    const Kel::Bowline::EnemyStrength* strength = level.FindStrength(PoolID::EnemyGiantLevel6);
    ASSERT_NE(strength, nullptr);
    // Health takes one factor and both speeds take the other: 600 * 1.5 = 900, 0.8 * 1.25 = 1.0
    // and 0.6 * 1.25 = 0.75.
    EXPECT_FLOAT_EQ(strength->StartHealth, 900.0f);
    EXPECT_FLOAT_EQ(strength->Speed, 1.0f);
    EXPECT_FLOAT_EQ(strength->runSpeed, 0.75f);
    EXPECT_EQ(level.FindStrength(PoolID::EnemyLevel1), nullptr) << "no data for that kind";

    // A chapter without a look leaves the stage's own.
    Level(file)["chapter"] = "Meadow";
    // Meadow is first in the file and so has number 1. A null look therefore does not mean that
    // the level has no chapter; the number tells that.
    const LevelData meadow = Load(file).at(0);
    EXPECT_EQ(meadow.chapterNumber, 1);
    EXPECT_EQ(meadow.look, nullptr);
}

TEST(LevelDataLoaderTest, AFileThatIsNoJsonOrIsMissingIsAnErrorNamingIt) {
    // A real file on disk, because the function under test takes a path and reads the file itself.
    const std::filesystem::path broken =
        std::filesystem::temp_directory_path() / "bowline_broken_levels.json";
    // The text breaks off in the middle of an object. The stream is a temporary that closes at the
    // end of this statement, so the content is written out before the loader opens the file.
    std::ofstream(broken) << R"({"levels": [ {"scene": )";
    try {
        LoadLevelDataFile(broken, OneScene, Catalogue());
        FAIL() << "no error";
    } catch (const DataError& error) {
        // The message has to hold the full path, not just a short name such as "levels.json".
        EXPECT_NE(std::string(error.what()).find(broken.string()), std::string::npos)
            << error.what();
    }
    std::filesystem::remove(broken);
    // The same path again, now with no file behind it: a missing file ends in a DataError just as
    // a broken one does.
    EXPECT_THROW(LoadLevelDataFile(broken, OneScene, Catalogue()), DataError);
}

TEST(LevelDataLoaderTest, SkillsWithAModelOnTheFieldGetTheirPlaces) {
    nlohmann::json file = SmallFile();
    Level(file)["skills"] = {"ArrowRainSkill", "TaretSkill", "SawSkill", "BombArrow"};
    // Three pairs that each start with a string make one object with three members. Two of the
    // points, at z = -3 and z = 2, lie nearer than a spawn position or a hazard may, which is fine
    // for a skill's model.
    Level(file)["skillPlaces"] = {
        {"ArrowRainSkill", {-4, 0, -3}}, {"TaretSkill", {5, 0, 2}}, {"SawSkill", {0, 0, 10}}};
    const LevelData level = Load(file).at(0);
    ASSERT_NE(level.FindPlace(SkillKind::TaretSkill), nullptr);
    EXPECT_EQ(*level.FindPlace(SkillKind::TaretSkill), (engine::Vector3{5, 0, 2}));
    EXPECT_EQ(*level.FindPlace(SkillKind::ArrowRainSkill), (engine::Vector3{-4, 0, -3}));
    EXPECT_EQ(*level.FindPlace(SkillKind::SawSkill), (engine::Vector3{0, 0, 10}));
    // BombArrow is on offer in this level and still has no place, so callers of FindPlace have to
    // expect null even for a skill the level offers.
    EXPECT_EQ(level.FindPlace(SkillKind::BombArrow), nullptr) << "an arrow skill has no model";
}

// The levels of the game's own files, with the enemies' numbers.
std::vector<LevelData> ShippedLevels() {
    // The level manager gives the scenes, and the loader returns its levels in that order, so
    // levels[i] belongs to the manager's scene i. The tests below count on this when they compare
    // a level with the one before it. Enemy data is passed as well, since without it the levels
    // would have no strengths to add up.
    const auto manager = LoadLevelManagerFile();
    std::vector<std::string> scenes;
    for (const auto& scene : manager->scenes)
        scenes.push_back(scene.ScenePath());
    return LoadLevelDataFile(scenes, Catalogue(), LoadEnemyDataFile());
}

// After the first level, where the player learns to hold and release, every skill is on offer.
TEST(LevelDataLoaderTest, EverySkillIsOnOfferAfterTheFirstLevel) {
    const std::vector<LevelData> levels = ShippedLevels();
    // Starts at 1 to leave out the first level, which may offer fewer skills.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        // A set, so a kind counts once; its size reaches the number of skill names only when every
        // kind is there.
        std::set<SkillKind> offered;
        for (const SkillData& skill : levels[i].skills)
            offered.insert(skill.kind);
        EXPECT_EQ(offered.size(), SkillKindNames.size()) << levels[i].scene;
    }
}

// A level's weight: the health of all its enemies, with its own factor, in the variant the
// first pass plays (level i with "Level" = i).
float TotalHealth(const LevelData& level, std::size_t index, std::set<PoolID>* kinds = nullptr) {
    // Adds up one level for the index it has in the run. Strengths already include the level's
    // health factor, so it must not be applied again: a giant of 600 in a level with factor 1.5
    // adds 900. The kinds met on the way are added to `kinds` when the caller passes a set, and
    // null leaves that out.
    float total = 0.0f;
    // The index wraps around the number of variants: with 3 variants, level 4 is weighed by
    // variant 4 % 3 = 1. The loader refuses a level without variants, so the divisor is at least
    // 1.
    for (const auto& wave : level.variants[index % level.variants.size()])
        for (const auto& group : wave.Wave)
            for (PoolID kind : group.SpawnEnemyTypes) {
                if (kinds)
                    kinds->insert(kind);
                const Kel::Bowline::EnemyStrength* strength = level.FindStrength(kind);
                // A kind without a strength adds nothing and would make the level look easier than
                // it is. The test below therefore checks that each level has as many strengths as
                // there are enemy kinds.
                total += strength ? strength->StartHealth : 0.0f;
            }
    return total;
}

// The game's own files: every level of the level manager loads, each in a chapter with its
// look; the first uses only the weakest enemies and every kind comes on later; hazards lie in
// some levels; and within a chapter no level holds less enemy health than the one before.
TEST(LevelDataLoaderTest, TheGamesChaptersNeverGetEasierFromOneLevelToTheNext) {
    // One pass over the levels in playing order checks each level and compares it with its
    // predecessor, while three collections gather what can only be judged at the end: the kinds
    // seen, the chapters and the number of levels with hazards.
    const std::vector<LevelData> levels = ShippedLevels();
    // Also keeps the loop from passing on an empty or shortened list.
    ASSERT_GE(levels.size(), 30u);
    std::set<PoolID> seen;
    std::set<int> chapters;
    std::size_t withHazards = 0;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const LevelData& level = levels[i];
        // Adds the scene to each failure from this round of the loop, as most of the checks do not
        // say which level they are about.
        SCOPED_TRACE(level.scene);
        EXPECT_FALSE(level.name.empty());
        ASSERT_GT(level.chapterNumber, 0) << "in a chapter";
        ASSERT_NE(level.look, nullptr) << "its chapter has a look";
        ASSERT_NE(level.look->sky, nullptr);
        EXPECT_NE(level.look->ground, level.look->path) << "the path stands out";
        EXPECT_EQ(level.enemyStrengths.size(), EnemyKinds.size());
        chapters.insert(level.chapterNumber);
        withHazards += level.hazards.empty() ? 0 : 1;

        std::set<PoolID> kinds;
        const float total = TotalHealth(level, i, &kinds);
        // Has to be the first branch, because the other two look at levels[i - 1].
        if (i == 0) {
            EXPECT_EQ(kinds, (std::set<PoolID>{PoolID::EnemyLevel1}));
        } else if (levels[i - 1].chapterNumber == level.chapterNumber) {
            // Equal health is allowed, less is not. Each of the two levels is weighed by its own
            // index, so the variants compared are the ones the first pass plays. Across a
            // chapter's border nothing is compared, so a new chapter may open with an easier
            // level.
            EXPECT_GE(total, TotalHealth(levels[i - 1], i - 1)) << "easier than the one before";
        } else {
            // Where the chapter changes, its number has to rise by exactly one, so the run neither
            // skips a chapter nor returns to an earlier one.
            EXPECT_EQ(level.chapterNumber, levels[i - 1].chapterNumber + 1)
                << "chapters follow one another";
        }
        // Only kinds from the variant that was weighed are collected. An enemy that appears solely
        // in other variants is still missing at the end.
        seen.insert(kinds.begin(), kinds.end());
    }
    EXPECT_GE(chapters.size(), 5u);
    EXPECT_GT(withHazards, 0u);
    // Names each kind that never came up, which a comparison of set sizes could not do.
    for (PoolID kind : EnemyKinds)
        EXPECT_TRUE(seen.contains(kind)) << Kel::Managers::Pool::PoolIDName(kind);
}

} // namespace
} // namespace content
