/*
 * Checks how the entries of a JSON list are put in the order of a fixed set of kinds, and which
 * message comes out when the list does not have exactly one entry for each of them. Each KindCase
 * hands one small fruit file to a single parameterized test, which parses it, builds an
 * EntriesByKind and keeps either the prices or the text of the DataError. The whole text is
 * compared, so any rewording of a message shows up here.
 */
#include "content/EntriesByKind.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace content {
namespace {

// The place in this list is the index of the kind: Apple 0, Pear 1, Plum 2. The good file lists
// Plum first, yet its prices must come back as 1, 2, 3.
const std::vector<std::string_view> Fruits = {"Apple", "Pear", "Plum"};

struct KindCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string file;
    /// The whole message, or empty when the file is good.
    std::string error;
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the struct's
// raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class EntriesByKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(EntriesByKindTest, EveryKindOnceOrAMessageNamingFileAndField) {
    const DataReader list = DataReader::Parse(GetParam().file, "fruit.json")["fruit"];
    std::string error;
    std::vector<int> prices;
    try {
        const EntriesByKind entries(list, "kind", Fruits, "fruit");
        for (std::size_t kind = 0; kind < entries.size(); ++kind)
            prices.push_back(entries[kind]["price"].Int());
    } catch (const DataError& thrown) {
        error = thrown.what();
    }
    EXPECT_EQ(error, GetParam().error);
    // A file that was refused leaves no full set of prices to compare.
    if (error.empty()) {
        EXPECT_EQ(prices, (std::vector<int>{1, 2, 3})) << "entries come back in kind order";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, EntriesByKindTest,
    ::testing::Values(
        KindCase{"AllPresentInAnyOrder",
                 R"({"fruit": [{"kind": "Plum", "price": 3}, {"kind": "Apple", "price": 1},
                               {"kind": "Pear", "price": 2}]})",
                 ""},
        KindCase{"OneMissing",
                 R"({"fruit": [{"kind": "Plum", "price": 3}, {"kind": "Apple", "price": 1}]})",
                 "fruit.json: fruit: every fruit needs an entry; missing: Pear"},
        KindCase{"EmptyList", R"({"fruit": []})",
                 "fruit.json: fruit: every fruit needs an entry; missing: Apple, Pear, Plum"},
        KindCase{"Duplicate",
                 R"({"fruit": [{"kind": "Pear", "price": 2}, {"kind": "Apple", "price": 1},
                               {"kind": "Pear", "price": 5}, {"kind": "Plum", "price": 3}]})",
                 "fruit.json: fruit[2].kind: the fruit \"Pear\" has an entry already (at "
                 "fruit[0])"},
        KindCase{"UnknownKind",
                 R"({"fruit": [{"kind": "Apple", "price": 1}, {"kind": "Peach", "price": 2}]})",
                 "fruit.json: fruit[1].kind: expected one of \"Apple\", \"Pear\", \"Plum\", found "
                 "text \"Peach\""},
        KindCase{"KindLeftOut", R"({"fruit": [{"price": 1}]})",
                 "fruit.json: fruit[0].kind: is missing"},
        KindCase{"NotAList", R"({"fruit": {"Apple": 1}})",
                 "fruit.json: fruit: expected a list with one entry for every fruit, found an "
                 "object"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace content
