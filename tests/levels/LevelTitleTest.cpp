/*
 * Checks the title a level builds from its chapter and level names, and the single message it logs
 * when its object becomes active. Each case fills the fields of an inactive object, reads the
 * title, then activates it and compares the log.
 */
#include "levels/LevelTitle.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kel::Bowline {
namespace {

struct TitleCase {
    const char* name;
    int chapterNumber;
    const char* chapterName;
    const char* levelName;
    const char* title;
    const char* logged;
};

// GoogleTest finds this overload by argument type and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << c.name;
}

class LevelTitleTest : public ::testing::TestWithParam<TitleCase> {};

// The title joins what there is; the log says which chapter the level belongs to.
TEST_P(LevelTitleTest, JoinsTheNamesItHasAndSaysSoWhenTheLevelIsMade) {
    engine::Runtime runtime;
    engine::SceneObject* object = engine::CreateObject("Level 3");
    // Kept inactive until the fields are set, because the message is built on activation.
    object->SetActive(false);
    auto* title = object->AddComponent<LevelTitle>();
    title->chapterNumber = GetParam().chapterNumber;
    title->chapterName = GetParam().chapterName;
    title->levelName = GetParam().levelName;
    EXPECT_EQ(title->Title(), GetParam().title);
    // Opened just before activation, so the comparison expects exactly one info message.
    engine::LogCapture log;
    object->SetActive(true);
    EXPECT_EQ(log.Infos(), (std::vector<std::string>{GetParam().logged}));
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Names, LevelTitleTest,
    ::testing::Values(
        TitleCase{"Both", 1, "Green Meadow", "Fence Line", "Green Meadow - Fence Line",
                  "Level of chapter 1: Green Meadow - Fence Line"},
        TitleCase{"OnlyTheLevel", 0, "", "Fence Line", "Fence Line", "Level: Fence Line"},
        TitleCase{"OnlyTheChapter", 4, "Frost Vale", "", "Frost Vale",
                  "Level of chapter 4: Frost Vale"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Kel::Bowline
