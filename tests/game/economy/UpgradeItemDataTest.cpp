/*
 * Checks how an upgrade's level, price and value are loaded, raised, bought, rebuilt and reset,
 * and what the preference store holds afterwards. Most tests build an item with MakeUpgrade, call
 * Initialize to take level and price from the store, change the item, then compare its fields with
 * the saved keys. The shop comes first wherever the store is used, because it holds the runtime
 * and the money. One fixture swaps in a store that fails on a chosen write or commit, to show that
 * a change is kept whole or dropped whole.
 */
#include "game/economy/UpgradeItemData.h"

#include "UpgradeShop.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "tests/engine/prefs/FaultyPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace Kel::GameMechanics::IncrementalIdle {
namespace {

using Testing::MakeUpgrade;
using Testing::UpgradeRecipe;

class UpgradeItemDataTest : public ::testing::Test {
protected:
    Testing::UpgradeShop shop;
    // Declared after shop, so the runtime exists by the time this reference is bound.
    engine::PreferenceStore& store = Data::Preferences();
};

TEST_F(UpgradeItemDataTest, AFirstRunReadsLevelZeroAndTheStartPrice) {
    UpgradeRecipe recipe;
    recipe.minValue = 2.0f;
    auto item = MakeUpgrade(recipe);
    // Stale values on purpose: Initialize has to replace both, so the checks cannot pass on what
    // the item already held.
    item->currentLevel = 4;
    item->currentPrice = 1.0f;
    item->Initialize();
    EXPECT_EQ(item->currentLevel, 0);
    EXPECT_FLOAT_EQ(item->currentPrice, 100.0f);
    EXPECT_FLOAT_EQ(item->value, 2.0f) << "the value at level 0 is the minimum";
    EXPECT_FLOAT_EQ(item->Progression(), 0.0f);
    // True means there is still a level to gain; at level 5 of 5 the same call gives false.
    EXPECT_TRUE(item->MaxLevelCheck());
}

// startPrice 100, costPerUpdate 50, coefficient 1, fixedNumber 2: steps 25, 50, 75, 100.
TEST_F(UpgradeItemDataTest, EachLevelAddsALinearlyGrowingStepToThePriceAndSavesBoth) {
    auto item = MakeUpgrade({});
    item->Initialize();
    const float prices[] = {125.0f, 175.0f, 250.0f, 350.0f};
    for (int level = 1; level <= 4; ++level) {
        // The step belongs to the level being reached: going from 2 to 3 adds 50 * 3 / 2 = 75, so
        // 175 becomes 250.
        item->FreeUpgrade();
        EXPECT_EQ(item->currentLevel, level);
        EXPECT_FLOAT_EQ(item->currentPrice, prices[level - 1]);
        EXPECT_EQ(store.GetInt("Damagelvl", -1), level);
        EXPECT_FLOAT_EQ(store.GetFloat("DamagePrice", -1.0f), prices[level - 1]);
        EXPECT_FLOAT_EQ(item->value, 2.0f * static_cast<float>(level));
        EXPECT_FLOAT_EQ(item->Progression(), static_cast<float>(level) / 5.0f);
    }
    // The second item shares only the store with the first, so its numbers can come from nowhere
    // but the save.
    auto reloaded = MakeUpgrade({});
    reloaded->Initialize();
    EXPECT_EQ(reloaded->currentLevel, 4);
    EXPECT_FLOAT_EQ(reloaded->currentPrice, 350.0f);
    EXPECT_FLOAT_EQ(reloaded->value, 8.0f);
}

struct StepCase {
    const char* name;
    float costPerUpdate;
    float fixedNumber;
    std::int32_t level;
    std::int32_t step;
};

// GoogleTest finds this overload by argument type and prints the case by name in its messages.
void PrintTo(const StepCase& c, std::ostream* out) {
    *out << c.name;
}

// Needs no shop: PriceStep works from the item's own numbers, without Initialize or a saved level.
class PriceStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(PriceStepTest, RoundsToTheNearestWholeNumberAndHalvesToTheEvenOne) {
    const StepCase& c = GetParam();
    UpgradeRecipe recipe;
    recipe.costPerUpdate = c.costPerUpdate;
    recipe.fixedNumber = c.fixedNumber;
    EXPECT_EQ(MakeUpgrade(recipe)->PriceStep(c.level), c.step);
}

// With coefficient 1 the raw step is costPerUpdate * level / fixedNumber. Ties go to the even
// neighbour: 5 / 2 = 2.5 gives 2, but 7 / 2 = 3.5 gives 4. The last row is 10 * 3 / 4 = 7.5, hence
// 8.
const StepCase StepCases[] = {
    {"TwoAndAHalfToTwo", 5.0f, 2.0f, 1, 2},
    {"ThreeAndAHalfToFour", 7.0f, 2.0f, 1, 4},
    {"MinusTwoAndAHalfToMinusTwo", -5.0f, 2.0f, 1, -2},
    {"AHalfToZero", 1.0f, 2.0f, 1, 0},
    {"OneAndAHalfToTwo", 3.0f, 2.0f, 1, 2},
    {"JustOverAHalfUp", 2.02f, 4.0f, 1, 1},
    {"GrowsWithTheLevel", 10.0f, 4.0f, 3, 8},
};

INSTANTIATE_TEST_SUITE_P(Cases, PriceStepTest, ::testing::ValuesIn(StepCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PurchaseCase {
    const char* name;
    float price;
    std::int32_t money;
    std::int32_t level;
    bool bought;
    std::int32_t moneyAfter;
};

void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchaseTest : public ::testing::TestWithParam<PurchaseCase> {
protected:
    Testing::UpgradeShop shop;
};

TEST_P(PurchaseTest, ComparesTheWholePriceChargesItTruncatedAndStopsAtTheLastLevel) {
    const PurchaseCase& c = GetParam();
    UpgradeRecipe recipe;
    recipe.startPrice = c.price;
    auto item = MakeUpgrade(recipe);
    // Has to come before Initialize, which takes the level from the store.
    Data::Preferences().SetInt("Damagelvl", c.level);
    item->Initialize();
    shop.SetMoney(c.money);
    int raised = 0;
    item->OnLevelUp.Add([&] { ++raised; });

    EXPECT_EQ(item->Upgrade(), c.bought);
    EXPECT_EQ(shop.Money(), c.moneyAfter);
    EXPECT_EQ(Data::Preferences().GetInt("Currency0", -1), c.moneyAfter) << "the money is saved";
    EXPECT_EQ(item->currentLevel, c.level + (c.bought ? 1 : 0));
    EXPECT_EQ(Data::Preferences().GetInt("Damagelvl", -1), item->currentLevel);
    EXPECT_EQ(raised, c.bought ? 1 : 0);
    shop.Step();
    EXPECT_EQ(shop.haptics->PlayedKinds(),
              c.bought ? std::vector<engine::HapticKind>{engine::HapticKind::Success}
                       : std::vector<engine::HapticKind>{});
}

// At a price of 99.9, 99 is refused because the fraction counts in the comparison, yet a buyer
// with 100 pays 99 and keeps 1. The last row has ample money and is refused for its level alone, 5
// of 5.
const PurchaseCase PurchaseCases[] = {
    {"MoneyEqualToThePriceIsEnough", 100.0f, 100, 0, true, 0},
    {"OneShortIsNot", 100.0f, 99, 0, false, 99},
    {"AFractionalPriceIsComparedWhole", 99.9f, 99, 0, false, 99},
    {"AndChargedTruncated", 99.9f, 100, 0, true, 1},
    {"TheLastLevelIsNotForSale", 1.0f, 1000, 5, false, 1000},
};

INSTANTIATE_TEST_SUITE_P(Cases, PurchaseTest, ::testing::ValuesIn(PurchaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Where the save fails during a purchase; 0 for a purchase that is saved.
struct SaveFault {
    const char* name;
    int failingWrite; // counted from the purchase's first write
    bool keepsFailing;
    bool failingCommit;
};

void PrintTo(const SaveFault& c, std::ostream* out) {
    *out << c.name;
}

// A purchase writes three keys, for money, level and price, so write 3 is the last. Keep the row
// order: another test picks rows by index.
const SaveFault SaveFaults[] = {
    {"TheFirstWriteFails", 1, false, false}, {"TheSecondWriteFails", 2, false, false},
    {"TheLastWriteFails", 3, false, false},  {"EveryWriteFails", 1, true, false},
    {"TheCommitFails", 0, false, true},
};

/// A shop whose save fails where it is told to.
class FaultyShopTest : public ::testing::Test {
protected:
    FaultyShopTest() : shop(MakeStore()) {}

    // Keeps a plain pointer for setting faults, while ownership passes to the shop's runtime.
    std::unique_ptr<engine::PreferenceStore> MakeStore() {
        auto made = std::make_unique<engine::testing::FaultyPreferenceStore>();
        store = made.get();
        return made;
    }
    void Break(const SaveFault& fault) {
        // The store keeps a running count, so the fault's relative number is added to it: after 4
        // writes, a fault on write 2 becomes 6. Zero stays zero and means no failing write.
        store->failingWrite = fault.failingWrite > 0 ? store->writes + fault.failingWrite : 0;
        store->keepsFailing = fault.keepsFailing;
        store->failingCommit = fault.failingCommit;
    }
    // Nothing in memory says more than the save holds.
    void ExpectAsBefore(const UpgradeItemData& item, std::int32_t level, float price) {
        EXPECT_EQ(item.currentLevel, level);
        EXPECT_FLOAT_EQ(item.currentPrice, price);
        EXPECT_FLOAT_EQ(item.value, item.ValueAt(level));
        EXPECT_EQ(Data::Preferences().GetInt("Damagelvl", -1), level);
        EXPECT_FLOAT_EQ(Data::Preferences().GetFloat("DamagePrice", -1.0f), price);
    }

    // Has to stay declared before shop. MakeStore sets this pointer while shop is being built; in
    // the other order the nullptr initializer would run afterwards and wipe it.
    engine::testing::FaultyPreferenceStore* store = nullptr;
    Testing::UpgradeShop shop;
};

// Takes only the parameter interface, because TestWithParam would bring in a second
// ::testing::Test base.
class SaveFaultTest : public FaultyShopTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, APurchaseThatCannotBeSavedWholeIsNotMade) {
    auto item = MakeUpgrade({});
    store->Seed("Damagelvl", 1);
    store->Seed("DamagePrice", 125.0f);
    item->Initialize();
    shop.SetMoney(500);
    int raised = 0;
    item->OnLevelUp.Add([&] { ++raised; });
    // A copy, taken after the money is set, so it holds the 500 as well as level 1 and price 125.
    const auto before = store->saved;

    Break(GetParam());
    EXPECT_FALSE(item->Upgrade());
    EXPECT_EQ(store->saved, before) << "the save is as before the purchase";
    EXPECT_EQ(shop.Money(), 500);
    EXPECT_EQ(Data::Preferences().GetInt("Currency0", -1), 500);
    ExpectAsBefore(*item, 1, 125.0f);
    EXPECT_EQ(raised, 0);
    shop.Step();
    EXPECT_TRUE(shop.haptics->PlayedKinds().empty());

    // Once the save works again, the same purchase goes through whole.
    store->failingWrite = 0;
    // Pays 125 out of 500, leaving 375, and the next price is 125 + 50 * 2 / 2 = 175. Anything
    // left over from the failed try would shift these numbers.
    EXPECT_TRUE(item->Upgrade());
    EXPECT_EQ(shop.Money(), 375);
    EXPECT_EQ(store->saved.at("Currency0"), engine::PreferenceValue(375));
    EXPECT_EQ(store->saved.at("Damagelvl"), engine::PreferenceValue(2));
    EXPECT_EQ(store->saved.at("DamagePrice"), engine::PreferenceValue(175.0f));
    EXPECT_EQ(raised, 1);
}

TEST_F(FaultyShopTest, ALevelGainedWithoutPayingOrRebuiltIsSavedWholeOrNotAtAll) {
    struct Change {
        const char* what;
        std::function<void(UpgradeItemData&)> make;
    };
    const Change changes[] = {
        {"a free level", [](UpgradeItemData& item) { item.FreeUpgrade(); }},
        {"a rebuild at level 3", [](UpgradeItemData& item) { item.SetLevel2(3); }},
        {"a rebuild at level 0", [](UpgradeItemData& item) { item.SetLevel2(0); }},
        {"a reset", [](UpgradeItemData& item) { item.ResetData(); }},
    };
    // Each of these writes a level and a price at least.
    const SaveFault faults[] = {SaveFaults[1], SaveFaults[3], SaveFaults[4]};
    for (const Change& change : changes)
        for (const SaveFault& fault : faults) {
            SCOPED_TRACE(std::string(change.what) + ", " + fault.name);
            // Seeding again for each pair keeps the rounds independent, whatever the one before
            // did to the save.
            store->Seed("Damagelvl", 1);
            store->Seed("DamagePrice", 125.0f);
            auto item = MakeUpgrade({});
            item->Initialize();
            int raised = 0;
            item->OnLevelUp.Add([&] { ++raised; });
            const auto before = store->saved;

            Break(fault);
            change.make(*item);
            // An empty fault turns all three settings off, so the next round's setup can write
            // again.
            Break({});
            EXPECT_EQ(store->saved, before);
            ExpectAsBefore(*item, 1, 125.0f);
            EXPECT_EQ(raised, 0);
        }
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(SaveFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpgradeItemDataTest, AtTheLastLevelAFreeUpgradeDoesNothing) {
    auto item = MakeUpgrade({});
    item->Initialize();
    // Seven calls for five levels: the last two must not move the level past 5 or the value past
    // 10.
    for (int i = 0; i < 7; ++i)
        item->FreeUpgrade();
    EXPECT_EQ(item->currentLevel, 5);
    EXPECT_FALSE(item->MaxLevelCheck());
    EXPECT_FLOAT_EQ(item->value, 10.0f);
    EXPECT_FLOAT_EQ(item->Progression(), 1.0f);
}

TEST_F(UpgradeItemDataTest, TheValueFollowsTheCurveClampedToTheSpanFromMinToMax) {
    UpgradeRecipe recipe;
    recipe.maxLevel = 4;
    recipe.minValue = 10.0f;
    recipe.maxValue = 30.0f;
    auto item = MakeUpgrade(recipe);
    item->valueCurve = engine::KeyframeCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // The curve is sampled at level / maxLevel: 1 / 4 on the ease curve is 3 * 0.0625 - 2 *
    // 0.015625 = 0.15625, which gives 13.125.
    EXPECT_FLOAT_EQ(item->ValueAt(1), 10.0f + 20.0f * 0.15625f);
    EXPECT_FLOAT_EQ(item->ValueAt(2), 20.0f);
    // A curve that overshoots is held to the span.
    item->valueCurve = engine::KeyframeCurve({{0.0f, -0.5f}, {0.5f, 1.5f}});
    // The curve gives -0.5 here, which unheld would make the value 10 - 10 = 0, below the minimum.
    EXPECT_FLOAT_EQ(item->ValueAt(0), 10.0f);
    EXPECT_FLOAT_EQ(item->ValueAt(3), 30.0f);
}

TEST_F(UpgradeItemDataTest, SetLevel2RebuildsFromScratchWithoutLevelUps) {
    auto item = MakeUpgrade({});
    item->Initialize();
    int raised = 0;
    item->OnLevelUp.Add([&] { ++raised; });
    for (int i = 0; i < 3; ++i)
        item->FreeUpgrade();
    // Drops whatever the free levels raised, so the final check covers the rebuilds alone.
    raised = 0;

    // Goes down from level 3 at price 250. The price is counted up again from the start, 100 + 25
    // = 125, and does not build on the 250.
    item->SetLevel2(1);
    EXPECT_EQ(item->currentLevel, 1);
    EXPECT_FLOAT_EQ(item->currentPrice, 125.0f);
    EXPECT_EQ(store.GetInt("Damagelvl", -1), 1);
    EXPECT_FLOAT_EQ(store.GetFloat("DamagePrice", -1.0f), 125.0f);

    item->SetLevel2(0);
    EXPECT_EQ(item->currentLevel, 0);
    EXPECT_FLOAT_EQ(item->currentPrice, 100.0f);
    EXPECT_FLOAT_EQ(item->value, 0.0f);
    EXPECT_EQ(store.GetInt("Damagelvl", -1), 0);
    EXPECT_EQ(raised, 0);
}

// Afterwards the save says level 0 at 100 while the item still says level 1 at 125, so its fields
// do not show the reset state.
TEST_F(UpgradeItemDataTest, ResetDataSavesTheStartButLeavesMemoryAsItIs) {
    auto item = MakeUpgrade({});
    item->Initialize();
    item->FreeUpgrade();
    item->ResetData();
    EXPECT_EQ(item->currentLevel, 1);
    EXPECT_FLOAT_EQ(item->currentPrice, 125.0f);
    EXPECT_EQ(store.GetInt("Damagelvl", -1), 0);
    EXPECT_FLOAT_EQ(store.GetFloat("DamagePrice", -1.0f), 100.0f);
}

// A save that cannot be right is read around, never rewritten by reading it.
TEST_F(UpgradeItemDataTest, ADamagedSaveIsLoggedAndLeftAsItIs) {
    struct Damage {
        const char* what;
        int level;
        float price;
        std::int32_t levelTaken;
        float priceTaken;
    };
    // An unusable price is rebuilt from the level: level 2 gives 100 + 25 + 50 = 175. A level out
    // of range moves to the nearer end, 9 to 5 and -3 to 0. A usable price is kept even then: 500
    // stays, though counting up to level 5 would give 475.
    const Damage cases[] = {
        {"a price that is not a number", 2, std::nanf(""), 2, 175.0f},
        {"a negative price", 1, -40.0f, 1, 125.0f},
        {"a price past what money holds", 0, 1e12f, 0, 100.0f},
        {"a level past the last", 9, 500.0f, 5, 500.0f},
        {"a negative level", -3, 100.0f, 0, 100.0f},
    };
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.what);
        store.SetInt("Damagelvl", c.level);
        store.SetFloat("DamagePrice", c.price);
        // Opened anew each round and before Initialize, so an error from an earlier case cannot
        // satisfy this one.
        engine::LogCapture log;
        auto item = MakeUpgrade({});
        item->Initialize();
        EXPECT_TRUE(log.HasErrors());
        EXPECT_EQ(item->currentLevel, c.levelTaken);
        EXPECT_FLOAT_EQ(item->currentPrice, c.priceTaken);
        EXPECT_EQ(store.GetInt("Damagelvl"), c.level);
        const float saved = store.GetFloat("DamagePrice");
        // NaN never equals itself, so the first case needs the isnan branch.
        EXPECT_TRUE(saved == c.price || (std::isnan(saved) && std::isnan(c.price)));
    }
}

} // namespace
} // namespace Kel::GameMechanics::IncrementalIdle
