#include "engine/physics/detail/EntryTable.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace engine::detail {
namespace {

struct Entry {
    int name = 0;
    std::size_t index = 0;
    std::uint32_t slot = 0;
};

std::unique_ptr<Entry> Named(int name) {
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    return entry;
}

// Every slot handed out must go on naming its own record, however the records around it come
// and go, and the packed list must hold exactly the live records.
TEST(EntryTableTest, SlotsKeepNamingTheirRecordsAsOthersLeave) {
    EntryTable<Entry> table;
    std::vector<std::uint32_t> slots;
    for (int name = 0; name < 6; ++name)
        slots.push_back(table.Add(Named(name)));
    const Entry* third = table.Find(slots[2]);
    table.Remove(slots[0]); // the last record moves into the first place
    table.Remove(slots[4]);
    table.Remove(slots[0]); // again: nothing happens
    EXPECT_EQ(table.size(), 4u);
    EXPECT_EQ(table.Find(slots[0]), nullptr);
    EXPECT_EQ(table.Find(slots[4]), nullptr);
    EXPECT_EQ(table.Find(slots[2]), third) << "records never move in memory";
    for (int name : {1, 2, 3, 5}) {
        const Entry* entry = table.Find(slots[static_cast<std::size_t>(name)]);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->name, name);
        EXPECT_EQ(&table[entry->index], entry) << "its place in the packed list is up to date";
    }

    // Freed slots are taken again, and name only the new records.
    const std::uint32_t seven = table.Add(Named(7));
    const std::uint32_t eight = table.Add(Named(8));
    EXPECT_EQ((std::set<std::uint32_t>{seven, eight}),
              (std::set<std::uint32_t>{slots[0], slots[4]}));
    EXPECT_EQ(table.Find(seven)->name, 7);
    EXPECT_EQ(table.Find(eight)->name, 8);
    std::multiset<int> names;
    for (const auto& entry : table)
        names.insert(entry->name);
    EXPECT_EQ(names, (std::multiset<int>{1, 2, 3, 5, 7, 8}));
    EXPECT_EQ(table.Find(1000), nullptr);
}

TEST(EntryTableTest, TheLastAndOnlyRecordsLeaveCleanly) {
    EntryTable<Entry> table;
    const std::uint32_t only = table.Add(Named(1));
    table.Remove(only);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.Find(only), nullptr);
    const std::uint32_t first = table.Add(Named(2));
    const std::uint32_t last = table.Add(Named(3));
    table.Remove(last);
    EXPECT_EQ(table.Find(first)->name, 2);
    EXPECT_EQ(table.Find(first)->index, 0u);
    EXPECT_EQ(table.Find(last), nullptr);
}

// The steps kept beside the records follow them as the packed list closes its holes: each
// record's place must still find its own step.
TEST(EntryTableTest, StepsStayWithTheirRecordsAsOthersLeave) {
    struct Step {
        int name = -1;
    };
    EntryTable<Entry, Step> table;
    std::vector<std::uint32_t> slots;
    for (int name = 0; name < 5; ++name) {
        slots.push_back(table.Add(Named(name)));
        EXPECT_EQ(table.StepAt(table.Find(slots.back())->index).name, -1) << "a new step is fresh";
        table.StepAt(table.Find(slots.back())->index).name = name;
    }
    table.Remove(slots[1]); // the last moves into the second place
    table.Remove(slots[4]); // the last itself
    table.Remove(slots[0]);
    ASSERT_EQ(table.size(), 2u);
    for (int name : {2, 3}) {
        const Entry* entry = table.Find(slots[static_cast<std::size_t>(name)]);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(table.StepAt(entry->index).name, name);
    }
    const std::uint32_t added = table.Add(Named(9));
    EXPECT_EQ(table.StepAt(table.Find(added)->index).name, -1)
        << "a step left by a record that went is not handed on";
}

} // namespace
} // namespace engine::detail
