/*
 * Checks the JSON text in which a play order is stored, and that reading it back gives either the
 * whole list or nothing.
 */
#include "levels/LevelList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Kel::Managers::Scene {
namespace {

TEST(LevelListTest, StoresAsAnObjectWithOneLevelsArray) {
    EXPECT_EQ((LevelList{{3, 5, 4}}).ToJson(), R"({"levels":[3,5,4]})");
    EXPECT_EQ(LevelList{}.ToJson(), R"({"levels":[]})");
    // Holds both ends of the 32-bit range; the lowest is written as a subtraction because
    // 2147483648 does not fit an int.
    const LevelList list{{0, 1, 2, 9, 2147483647, -2147483647 - 1}};
    EXPECT_EQ(LevelList::FromJson(list.ToJson()), list);
}

TEST(LevelListTest, ReadsOnlyAnArrayOfThirtyTwoBitWholeNumbers) {
    // An empty array is a valid list and differs from nullopt, which means unreadable. The range
    // rows lie one past each end, and 18446744073709551615 would turn into -1 if it were cut to 32
    // bits.
    const struct {
        const char* stored;
        std::optional<LevelList> expected;
    } cases[] = {
        {R"({"levels":[3,5,4]})", LevelList{{3, 5, 4}}},
        {R"( { "levels" : [ ] } )", LevelList{}},
        {R"({"other":1,"levels":[7]})", LevelList{{7}}},
        {"", std::nullopt},
        {"not json", std::nullopt},
        {R"({"levels":[1,2)", std::nullopt},
        {"[1,2,3]", std::nullopt},
        {R"({"level":[1]})", std::nullopt},
        {R"({"levels":"0,1,2"})", std::nullopt},
        {R"({"levels":[1,"2"]})", std::nullopt},
        {R"({"levels":[1.5]})", std::nullopt},
        {R"({"levels":[null]})", std::nullopt},
        {R"({"levels":[2147483648]})", std::nullopt},
        {R"({"levels":[-2147483649]})", std::nullopt},
        {R"({"levels":[18446744073709551615]})", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LevelList::FromJson(c.stored), c.expected) << c.stored;
}

} // namespace
} // namespace Kel::Managers::Scene
