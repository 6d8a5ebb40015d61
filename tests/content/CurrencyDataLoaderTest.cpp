/*
 * Covers the currency data from its text form to its use in a started game. The fixture's tests
 * parse currency lists against a small table of sprites and check the fields, or the start of the
 * error. The last test stands apart from the fixture: it saves an amount, starts the game's
 * scenes, pays a reward and checks the new amount both in the manager and in the preferences. Its
 * steps depend on that order.
 */
#include "content/CurrencyDataLoader.h"

#include "content/GameScenes.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "data/CurrencyManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/economy/MoneyManager.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>

#include <string>

namespace content {
namespace {

class CurrencyDataLoaderTest : public ::testing::Test {
protected:
    CurrencyDataLoaderTest() {
        // An entry names its image by these keys, and a name not found here is an error, as the
        // "coin" case shows. The game's own file is also loaded against this table, so a currency
        // with a new image name needs its sprite added here.
        sources.sprites["money"] = engine::SpriteFactory::Circle(8);
        sources.sprites["gem"] = engine::SpriteFactory::Circle(6);
    }

    std::string ErrorOf(const std::string& text) {
        // The qualifier is needed: without it the name would find this member function, which
        // takes a string and not a callable.
        return Testing::ErrorOf(
            [&] { LoadCurrencyData(DataReader::Parse(text, "currencies.json"), sources); });
    }

    AssetSources sources;
};

TEST_F(CurrencyDataLoaderTest, TheGamesFileStartsWithTheMoney) {
    const auto currencies = LoadCurrencyDataFile(sources);
    ASSERT_FALSE(currencies->currencies.empty());
    const auto& money = currencies->currencies[0];
    EXPECT_FALSE(money.resetOnLevelChange);
    // Compares the sprite handles, so the entry must hold the very sprite from the table and not
    // one that looks like it.
    EXPECT_EQ(money.currencyImage, sources.sprites["money"]);
}

TEST_F(CurrencyDataLoaderTest, EveryEntryKeepsItsPlaceAndFields) {
    const auto currencies = LoadCurrencyData(DataReader::Parse(R"({"currencies": [
            {"currencySign": "$", "currencyImage": "money", "currencyAmount": 0, "resetOnLevelChange": false},
            {"currencySign": "G", "currencyImage": "gem", "currencyAmount": 12, "resetOnLevelChange": true}]})",
                                                               "currencies.json"),
                                             sources);
    ASSERT_EQ(currencies->currencies.size(), 2u);
    const auto& gem = currencies->currencies[1];
    EXPECT_EQ(gem.currencySign, "G");
    EXPECT_EQ(gem.currencyImage, sources.sprites["gem"]);
    EXPECT_EQ(gem.currencyAmount, 12);
    EXPECT_TRUE(gem.resetOnLevelChange);
}

TEST_F(CurrencyDataLoaderTest, BadEntriesNameTheFileAndTheField) {
    const std::string money =
        R"({"currencySign": "$", "currencyImage": "money", "currencyAmount": 0, "resetOnLevelChange": false})";
    struct Case {
        std::string text;
        std::string error;
    } cases[] = {
        {R"({"currencies": []})", "currencies.json: currencies: the game needs at least one"},
        {R"({"money": []})", "currencies.json: currencies: is missing"},
        {R"({"currencies": [{"currencySign": "$", "currencyImage": "coin", "currencyAmount": 0, "resetOnLevelChange": false}]})",
         "currencies.json: currencies[0].currencyImage: there is no sprite named \"coin\""},
        {R"({"currencies": [{"currencySign": "$", "currencyImage": "money", "currencyAmount": -3, "resetOnLevelChange": false}]})",
         "currencies.json: currencies[0].currencyAmount: expected a whole number from 0"},
        {R"({"currencies": [{"currencySign": "$", "currencyImage": "money", "currencyAmount": 0, "resetOnLevelChange": true}]})",
         "currencies.json: currencies[0].resetOnLevelChange: the first currency is the money"},
        {R"({"currencies": [)" + money +
             R"(, {"currencySign": "G", "currencyImage": "gem", "currencyAmount": 1}]})",
         "currencies.json: currencies[1].resetOnLevelChange: is missing"},
    };
    // Calling rfind from position 0 can match only at the very start, so a result of 0 means that
    // the message begins with the expected text. What follows it is left open.
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.text).rfind(c.error, 0), 0u) << ErrorOf(c.text);
}

TEST(ManagerSceneMoneyTest, TheManagerSceneKeepsTheMoneyAndPaysRewards) {
    engine::Runtime runtime;
    // Saved before the scenes start, so that the manager finds 40 when it sets itself up. The
    // later check for 40 shows that the saved amount is the one in use.
    Kel::Data::Preferences().SetInt("Currency0", 40);
    const GameContent game = LoadGameContent();
    RegisterGameScenes(runtime.Scenes(), game);
    StartGame(runtime.Scenes());
    runtime.Step(1.0f / 60.0f);
    Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    ASSERT_NE(main->CurrencyManager(), nullptr);
    ASSERT_EQ(main->CurrencyManager()->currencies.size(), game.currencies->currencies.size());
    EXPECT_EQ(main->CurrencyManager()->currencies[0].currencyAmount, 40);
    // The manager must work on its own copy. If it held the loaded object, money earned in play
    // would change the authored data.
    EXPECT_NE(main->CurrencyManager(), game.currencies.get()) << "the authored data stays as read";

    Kel::Bowline::MoneyManager* money = main->MoneyManager.Get();
    ASSERT_NE(money, nullptr);
    ASSERT_FALSE(money->dollarTexts.empty());
    money->DollarTextOpen({0, 0, 10}, 0.0f, 15);
    // Read before the next step, so the text must be set by the call itself and not by a later
    // frame.
    EXPECT_EQ(money->dollarTexts[0]->String(), "+15$");
    for (int frame = 0; frame < 40; ++frame)
        runtime.Step(1.0f / 60.0f);
    // Forty frames of a sixtieth make about 0.67 seconds, by which time the 15 must have been
    // added: 40 + 15 = 55. The same sum has to be stored under the key that was read at the start.
    EXPECT_EQ(main->CurrencyManager()->currencies[0].currencyAmount, 55);
    EXPECT_EQ(Kel::Data::Preferences().GetInt("Currency0"), 55);
}

} // namespace
} // namespace content
