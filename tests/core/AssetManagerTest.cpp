/*
 * Checks the lookup tables of AssetManager without a file. SetUp writes the pair lists directly
 * and leaves Initialize to the tests, since what a lookup gives before it, after it and after a
 * second call is part of what they check. Results are compared as pointers, so the authored asset
 * itself has to come back.
 */
#include "core/AssetManager.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

// Pair cannot be deduced from the arguments and has to be named by the caller, while Value is
// deduced. The arguments are taken by value and moved in, so the fixture keeps its own pointer.
template <class Pair, class Value>
Pair MakePair(std::string key, Value value) {
    Pair pair;
    pair.key = std::move(key);
    pair.value = std::move(value);
    return pair;
}

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.spriteData = {MakePair<AssetManager::SpritePair>("VibOn", vibOn),
                             MakePair<AssetManager::SpritePair>("VibOff", vibOff)};
        assets.templateData = {MakePair<AssetManager::TemplatePair>("CurrencyUI", currencyUi)};
        assets.materialData = {MakePair<AssetManager::MaterialPair>("Ground", ground)};
        assets.textureData = {MakePair<AssetManager::TexturePair>("Ring", ring)};
    }

    // Members are initialised in the order they are declared, so the texture must stay above the
    // sprites built from it.
    std::shared_ptr<const engine::Texture> ring = std::make_shared<engine::Texture>("ring", 4, 4);
    std::shared_ptr<const engine::Sprite> vibOn = std::make_shared<engine::Sprite>("on", ring);
    std::shared_ptr<const engine::Sprite> vibOff = std::make_shared<engine::Sprite>("off", ring);
    std::shared_ptr<const engine::ObjectTemplate> currencyUi =
        std::make_shared<engine::ObjectTemplate>("CurrencyUI", [](engine::SceneObject&) {});
    std::shared_ptr<engine::Material> ground = std::make_shared<engine::Material>("ground");
    AssetManager assets;
};

TEST_F(AssetManagerTest, LooksUpWhatWasAuthoredAndNothingElse) {
    ASSERT_TRUE(assets.Initialize());
    EXPECT_EQ(assets.GetSprite("VibOn"), vibOn);
    EXPECT_EQ(assets.GetSprite("VibOff"), vibOff);
    EXPECT_EQ(assets.GetTemplate("CurrencyUI"), currencyUi);
    EXPECT_EQ(assets.GetMaterial("Ground"), ground);
    EXPECT_EQ(assets.GetTexture2D("Ring"), ring);

    // Never authored, or authored in another list: nothing, and no complaint.
    engine::LogCapture log;
    // Keys are case-sensitive, and each kind of asset has its own table: "CurrencyUI" is a
    // template, so it is not found among the sprites.
    EXPECT_EQ(assets.GetSprite("vibon"), nullptr);
    EXPECT_EQ(assets.GetSprite("CurrencyUI"), nullptr);
    EXPECT_EQ(assets.GetTemplate("VibOn"), nullptr);
    EXPECT_EQ(assets.GetMaterial(""), nullptr);
    EXPECT_EQ(assets.GetTexture2D("Ground"), nullptr);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(AssetManagerTest, NothingIsFoundBeforeInitialize) {
    EXPECT_EQ(assets.GetSprite("VibOn"), nullptr);
}

TEST_F(AssetManagerTest, AKeyTwiceInOneListFailsAndNamesTheKey) {
    assets.materialData.push_back(MakePair<AssetManager::MaterialPair>("Ground", ground));
    engine::LogCapture log;
    EXPECT_FALSE(assets.Initialize());
    EXPECT_TRUE(log.Contains("two materials under the key \"Ground\"", engine::LogLevel::Error));
}

TEST_F(AssetManagerTest, TheSameKeyInDifferentListsIsFine) {
    assets.textureData.push_back(MakePair<AssetManager::TexturePair>("VibOn", ring));
    EXPECT_TRUE(assets.Initialize());
    EXPECT_EQ(assets.GetTexture2D("VibOn"), ring);
}

TEST_F(AssetManagerTest, InitializingAgainRefillsTheMapsFromThePairs) {
    ASSERT_TRUE(assets.Initialize());
    assets.spriteData.pop_back();
    // The second call starts afresh: "VibOn" is not taken for a duplicate of itself, and "VibOff",
    // gone from the list, is no longer found.
    EXPECT_TRUE(assets.Initialize());
    EXPECT_EQ(assets.GetSprite("VibOn"), vibOn);
    EXPECT_EQ(assets.GetSprite("VibOff"), nullptr);
}

} // namespace
} // namespace CoreTests
