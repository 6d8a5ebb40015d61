/*
 * Checks a currency manager running under a started main manager: loading from the preference
 * store, changes asked for through events, and resets on level load. Start() hands over the list,
 * starts the managers and sets the start-up errors aside, so later log counts cover only what the
 * test did itself. Saved amounts must therefore be in the preferences before Start(), and extra
 * listeners are registered after it, when the manager's own handlers are already on the bus. Tests
 * then act through EventRunner, the bus or a Currency itself, and compare the amount in memory
 * with the stored one.
 */
#include "data/CurrencyManager.h"

#include "core/AssetManager.h"
#include "core/Callback.h"
#include "core/CurrencyArgs.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

using Currencies::Currency;
using Events::EventRunner;

// The id is left alone here; after Start() it matches the currency's index in the list.
Currency Authored(std::int32_t amount, bool resets) {
    Currency currency;
    currency.currencySign = "$";
    currency.currencyAmount = amount;
    currency.resetOnLevelChange = resets;
    return currency;
}

// Writes what each raise of CurrencyEarned and CurrencySpent saw of currency 0.
class Counter {
public:
    explicit Counter(CurrencyManager& currencies) : currencies(currencies) {}
    // Ignores the event record and reads the live amount, so the value kept shows whether the
    // manager had already applied the change.
    void Seen(const Events::EventArgs*) {
        amounts.push_back(currencies.currencies[0].currencyAmount);
    }

    CurrencyManager& currencies;
    std::vector<std::int32_t> amounts;
};

/// A main manager started with the test's currencies: money (persisted) and tickets (reset on
/// every level load). The start-up ends, logged, at the first manager the test leaves out.
class CurrencyManagerTest : public ::testing::Test {
protected:
    void Start(std::vector<Currency> list = {Authored(0, false), Authored(5, true)}) {
        currencies->currencies = std::move(list);
        main = engine::CreateObject("ManagerScene")->AddComponent<MainManager>();
        main->SetAssetManager(std::make_shared<AssetManager>());
        main->SetCurrencyManager(currencies);
        main->Initialize();
        startErrors = log.Errors();
        log.Clear();
    }
    std::int32_t Amount(std::size_t id) const { return currencies->currencies[id].currencyAmount; }
    // The fallback of -1 keeps a missing key apart from a saved 0.
    int Saved(int id) const {
        return Data::Preferences().GetInt("Currency" + std::to_string(id), -1);
    }
    void LevelLoaded() { main->EventManager()->InvokeEvent(EventTypes::LevelLoaded, nullptr); }

    // Declared ahead of the runtime, so it is capturing before the runtime exists and until after
    // it is gone.
    engine::LogCapture log;
    std::vector<std::string> startErrors;
    engine::Runtime runtime;
    std::shared_ptr<CurrencyManager> currencies = std::make_shared<CurrencyManager>();
    MainManager* main = nullptr;
};

TEST_F(CurrencyManagerTest, PersistedCurrenciesLoadTheirKeyAndResettingOnesKeepTheAuthoredAmount) {
    // A first run: nothing saved.
    Start();
    EXPECT_EQ(Amount(0), 0);
    EXPECT_EQ(Amount(1), 5) << "the authored amount stands until the first level is loaded";
    EXPECT_EQ(currencies->currencies[1].CurrencyId(), 1);
}

TEST_F(CurrencyManagerTest, SavedAmountsComeBackExceptForResettingCurrencies) {
    Data::Preferences().SetInt("Currency0", 240);
    // 77 differs from the authored 5, so reading this key by mistake would show.
    Data::Preferences().SetInt("Currency1", 77);
    Start();
    EXPECT_EQ(Amount(0), 240);
    EXPECT_EQ(Amount(1), 5) << "a resetting currency's key is never read back";
}

// Only a hand-edited save holds a negative amount; it is mended once, said once, and the
// counter never shows it.
TEST_F(CurrencyManagerTest, ANegativeSavedAmountIsRepairedToZeroWithOneLine) {
    Data::Preferences().SetInt("Currency0", -50);
    Start();
    EXPECT_EQ(Amount(0), 0);
    EXPECT_EQ(Saved(0), 0);
    std::vector<std::string> aboutMoney;
    // The start-up also logs about a manager the test leaves out, so only the lines naming
    // currency 0 are compared.
    for (const std::string& line : startErrors)
        if (line.find("Currency 0") != std::string::npos)
            aboutMoney.push_back(line);
    EXPECT_EQ(aboutMoney, (std::vector<std::string>{
                              "Currency 0: the stored amount -50 is below 0; it is set to 0."}));
}

TEST_F(CurrencyManagerTest, EarningAndSpendingThroughTheBusAreSavedAtOnce) {
    Start();
    EventRunner::EarnCurrency(0, 120, false);
    EXPECT_EQ(Amount(0), 120);
    EXPECT_EQ(Saved(0), 120);
    // 120 earned less 45 leaves 75, in memory and in the store, with no separate call to save.
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 45, true));
    EXPECT_EQ(Amount(0), 75);
    EXPECT_EQ(Saved(0), 75);
    // A resetting currency is written too, though never read back.
    EventRunner::EarnCurrency(1, 3, false);
    EXPECT_EQ(Amount(1), 8);
    EXPECT_EQ(Saved(1), 8);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(CurrencyManagerTest, LaterListenersSeeTheChangedAmount) {
    Start();
    Counter counter(*currencies);
    // Registered after Start(), so these run after the manager's handlers: 0 + 30 is seen as 30,
    // then 30 - 10 as 20. Running before them would give 0 and 30.
    main->EventManager()->Register(EventTypes::CurrencyEarned,
                                   Events::Callback::Of<&Counter::Seen>(counter));
    main->EventManager()->Register(EventTypes::CurrencySpent,
                                   Events::Callback::Of<&Counter::Seen>(counter));
    EventRunner::EarnCurrency(0, 30, true);
    EXPECT_TRUE(EventRunner::SpendCurrency(0, 10, false));
    EXPECT_EQ(counter.amounts, (std::vector<std::int32_t>{30, 20}));
}

TEST_F(CurrencyManagerTest, SpendingNeedsTheWholePriceAndNeverTakesAnAmountBelowZero) {
    // Each row spends from a balance of 100. Too little money is an ordinary refusal without an
    // error (101 out of 100), while a negative price or an index outside the list is refused with
    // one. The most negative price has its own row because subtracting it from 100 would overflow
    // a 32-bit integer.
    struct Case {
        const char* what;
        std::int32_t currencyId;
        std::int32_t price;
        bool spent;
        std::int32_t left;
        bool logged;
    } cases[] = {
        {"exactly the balance", 0, 100, true, 0, false},
        {"one more than the balance", 0, 101, false, 100, false},
        {"a price of nothing", 0, 0, true, 100, false},
        {"a negative price", 0, -50, false, 100, true},
        {"the most negative price", 0, std::numeric_limits<std::int32_t>::min(), false, 100, true},
        {"a currency that does not exist", 7, 1, false, 100, true},
        {"a negative currency index", -1, 1, false, 100, true},
    };
    Start();
    Counter counter(*currencies);
    main->EventManager()->Register(EventTypes::CurrencySpent,
                                   Events::Callback::Of<&Counter::Seen>(counter));
    for (const Case& c : cases) {
        // Written straight to the field because a row that succeeds lowers it. The counter and the
        // log are emptied as well, so no row sees the traces of the one before.
        currencies->currencies[0].currencyAmount = 100;
        counter.amounts.clear();
        log.Clear();
        EXPECT_EQ(EventRunner::SpendCurrency(c.currencyId, c.price, false), c.spent) << c.what;
        EXPECT_EQ(Amount(0), c.left) << c.what;
        EXPECT_EQ(counter.amounts.size(), c.spent ? 1u : 0u)
            << c.what << ": raised exactly when spent";
        EXPECT_EQ(log.HasErrors(), c.logged) << c.what;
    }
}

TEST_F(CurrencyManagerTest, DirectChangesStayWithinTheAmountsACurrencyCanHold) {
    Start();
    Currency& money = currencies->currencies[0];
    // Five below the maximum, so adding 10 would overflow; the sum stops at the maximum instead.
    money.currencyAmount = std::numeric_limits<std::int32_t>::max() - 5;
    money.Earn(10);
    EXPECT_EQ(money.currencyAmount, std::numeric_limits<std::int32_t>::max()) << "no wrap round";
    money.currencyAmount = 20;
    // Unlike the event path, which refuses a price above the balance, a direct Spend() takes what
    // there is: 20 - 50 would be -30 and is held at 0.
    money.Spend(50);
    EXPECT_EQ(money.currencyAmount, 0);
    EXPECT_EQ(Saved(0), 0);
    // Negative arguments must not move the amount: from 0, earning -5 would otherwise give -5 and
    // spending -5 would give 5.
    money.Earn(-5);
    money.Spend(-5);
    EXPECT_EQ(money.currencyAmount, 0);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(CurrencyManagerTest, EveryLevelLoadResetsOnlyTheResettingCurrencies) {
    Data::Preferences().SetInt("Currency0", 60);
    Start();
    // In the first pass 5 + 9 = 14 goes back to 0, in the second 0 + 9 = 9 does. The second pass
    // shows that the reset stays subscribed after it has run once.
    for (int level = 0; level < 2; ++level) {
        EventRunner::EarnCurrency(1, 9, false);
        LevelLoaded();
        EXPECT_EQ(Amount(1), 0) << "load " << level;
        EXPECT_EQ(Saved(1), 0) << "load " << level;
        EXPECT_EQ(Amount(0), 60) << "load " << level;
    }
}

TEST_F(CurrencyManagerTest, ARecordWithoutACurrencyChangeChangesNothing) {
    Start();
    // Two records that cannot be applied: none at all, then one for currency 4 when only 0 and 1
    // exist.
    main->EventManager()->InvokeEvent(EventTypes::CurrencyEarned, nullptr);
    const Events::CurrencyArgs unknown(4, 10, false);
    main->EventManager()->InvokeEvent(EventTypes::CurrencyEarned, &unknown);
    EXPECT_EQ(Amount(0), 0);
    EXPECT_EQ(log.Errors().size(), 2u);
}

TEST_F(CurrencyManagerTest, HandlersComeBeforeEveryLaterSubscriber) {
    Start();
    const auto& earned = main->EventManager()->Callbacks(EventTypes::CurrencyEarned);
    const auto& spent = main->EventManager()->Callbacks(EventTypes::CurrencySpent);
    // One subscriber each right after the start-up, the manager's own handler, so whatever
    // registers later is called after it.
    ASSERT_EQ(earned.size(), 1u);
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(earned[0], Events::Callback::Of<&CurrencyManager::EarnMoney>(*currencies));
    EXPECT_EQ(spent[0], Events::Callback::Of<&CurrencyManager::SpendMoney>(*currencies));
    EXPECT_EQ(main->EventManager()->Callbacks(EventTypes::LevelLoaded).size(), 1u)
        << "only the resetting currency listens to LevelLoaded";
}

} // namespace
} // namespace Kel::Managers
