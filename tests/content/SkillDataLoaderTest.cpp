/*
 * Checks the skill list in two ways: the shipped file must load with sensible values, and a table
 * of single edits to that same file must each be refused with an error naming the field. A bad
 * case parses skills.json into a JSON tree, changes it, turns it back into text and loads that.
 * The cases address skills by their position in the file, so reordering the shipped entries
 * changes what they test.
 */
#include "content/SkillDataLoader.h"

#include "content/SkillIcons.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <string>

namespace content {
namespace {

using Kel::Bowline::Skill;
using Kel::Managers::Pool::PoolID;

// The loader looks up sprite names in these sources, so the icons must be added before any skill
// is loaded.
AssetSources Icons() {
    AssetSources sources;
    AddSkillIcons(sources);
    return sources;
}

// Each call reads the file anew, so a case can change its copy without touching another's. If the
// file cannot be opened, the parse throws on the empty input.
nlohmann::json GameFile() {
    std::ifstream in(std::string(BOWLINE_ASSET_DIR) + "/skills.json");
    return nlohmann::json::parse(in);
}

// Dumping the tree to text sends an edited file through the same DataReader parsing as any other
// text. The name given here is the one the errors begin with.
std::vector<SkillData> Load(const nlohmann::json& file) {
    return LoadSkillData(DataReader::Parse(file.dump(), "skills.json"), Icons());
}

TEST(SkillDataLoaderTest, TheGamesFileHasEverySkillWithItsTextsPicturesAndValues) {
    const std::vector<SkillData> skills = LoadSkillDataFile(Icons());
    // Fatal on a mismatch, because the lookups by SkillKind further down index the list directly.
    ASSERT_EQ(skills.size(), SkillKindNames.size());
    for (std::size_t i = 0; i < skills.size(); ++i) {
        const SkillData& skill = skills[i];
        // The lookups below rely on this: a skill's position is the number of its kind.
        EXPECT_EQ(skill.kind, static_cast<SkillKind>(i)) << "in SkillKind order";
        EXPECT_FALSE(skill.Name.empty());
        EXPECT_NE(skill.TargetCardSprite, nullptr);
        EXPECT_NE(skill.TargetSymbol, nullptr);
        EXPECT_FALSE(skill.Update1Values.empty());
        EXPECT_NE(skill.ContactFxPoolID, PoolID::Currency) << "an effect with particles";
    }
    const SkillData& bomb = skills[static_cast<std::size_t>(SkillKind::BombArrow)];
    EXPECT_EQ(bomb.SkillType, Skill::BombArrow);
    EXPECT_EQ(bomb.ContactFxPoolID, PoolID::BombExplosion);
    EXPECT_FLOAT_EQ(bomb.damage, 150.0f);
    EXPECT_FLOAT_EQ(bomb.targetRadius, 3.0f);
    const SkillData& fire = skills[static_cast<std::size_t>(SkillKind::FireArrow)];
    EXPECT_EQ(fire.SkillType, Skill::FireArrow);
    EXPECT_EQ(fire.continuousFxPoolID, PoolID::FireContinuousFx);
    EXPECT_EQ(fire.damageRepeatCount, 5);
    EXPECT_EQ(skills[static_cast<std::size_t>(SkillKind::LightningArrow)].ContactFxPoolID,
              PoolID::Lightning);
}

// `name` becomes part of the test's name, so it must be unique and made of characters GoogleTest
// accepts there. `error` needs to be only a part of the full message.
struct BadCase {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    std::string error;
};

class SkillDataLoaderBadFileTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(SkillDataLoaderBadFileTest, NamesTheFileAndTheField) {
    nlohmann::json file = GameFile();
    GetParam().change(file);
    // The loaded list is dropped, as only the error matters here.
    const std::string error = Testing::ErrorOf([&] { Load(file); });
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Returns a reference into the caller's tree, so that assigning to a field or erasing it changes
// the file under test. The index must exist: on a mutable array nlohmann::json fills the gap with
// nulls instead of failing.
nlohmann::json& Entry(nlohmann::json& file, int index) {
    return file["skills"][index];
}

// Some edits break two rules at once, and the expected text then settles which is reported.
// Renaming entry 7 to SawSkill repeats entry 5 and also leaves CoolDownSkill without an entry, and
// the repeat is what must be named. Numeric cases sit outside a stated limit, such as 80 against a
// cap of 75 or 0 against a minimum of 0.01.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkillDataLoaderBadFileTest,
    ::testing::Values(
        BadCase{"NoSkills", [](nlohmann::json& f) { f.erase("skills"); },
                "skills.json: skills: is missing"},
        BadCase{"SkillLeftOut", [](nlohmann::json& f) { f["skills"].erase(7); },
                "skills.json: skills: every skill needs an entry; missing: CoolDownSkill"},
        BadCase{"SkillTwice", [](nlohmann::json& f) { Entry(f, 7)["skill"] = "SawSkill"; },
                "skills.json: skills[7].skill: the skill \"SawSkill\" has an entry already (at "
                "skills[5])"},
        // Left unset, the effect kind would be the money icon, which has no particles.
        BadCase{"NoContactEffect", [](nlohmann::json& f) { Entry(f, 0).erase("ContactFxPoolID"); },
                "skills.json: skills[0].ContactFxPoolID: is missing"},
        BadCase{"MoneyAsTheEffect",
                [](nlohmann::json& f) { Entry(f, 2)["ContactFxPoolID"] = "Currency"; },
                "skills.json: skills[2].ContactFxPoolID: expected one of \"BombExplosion\""},
        BadCase{"NoBurningEffect",
                [](nlohmann::json& f) { Entry(f, 1).erase("continuousFxPoolID"); },
                "skills.json: skills[1].continuousFxPoolID: is missing"},
        BadCase{"EmptyUpdateList",
                [](nlohmann::json& f) { Entry(f, 0)["Update2Values"] = nlohmann::json::array(); },
                "skills.json: skills[0].Update2Values: a list of at least one number"},
        BadCase{"FireTypedAsBomb",
                [](nlohmann::json& f) { Entry(f, 1)["SkillType"] = "BombArrow"; },
                "skills.json: skills[1].SkillType: \"FireArrow\", the element of FireArrow"},
        BadCase{"NoCooldown", [](nlohmann::json& f) { Entry(f, 3)["SkillTime"] = 0; },
                "skills.json: skills[3].SkillTime: expected a number from 0.01"},
        BadCase{"UnknownPicture", [](nlohmann::json& f) { Entry(f, 4)["cardSprite"] = "gun"; },
                "skills.json: skills[4].cardSprite: there is no sprite named \"gun\""},
        BadCase{"PercentPastTheCap", [](nlohmann::json& f) { Entry(f, 7)["coolDownPercent"] = 80; },
                "skills.json: skills[7].coolDownPercent: expected a number from 0 to 75"},
        BadCase{"NoTicks", [](nlohmann::json& f) { Entry(f, 1)["damageRepeatCount"] = 0; },
                "skills.json: skills[1].damageRepeatCount: expected a whole number from 1"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace content
