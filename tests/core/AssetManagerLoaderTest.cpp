/*
 * Checks how JSON lists of keys and asset names become an AssetManager whose pairs point at real
 * assets. SetUp fills the sources with a few named assets; Parse loads a text against them, and
 * ErrorOf does the same but gives back the error as a string. Loading yields the pair lists, and
 * Initialize has to follow before a key can be looked up.
 */
#include "content/AssetManagerLoader.h"

#include <gtest/gtest.h>

namespace CoreTests {
namespace {

using content::AssetSources;
using content::DataError;
using content::DataReader;

class AssetManagerLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto texture = std::make_shared<engine::Texture>("icons", 8, 8);
        sources.textures["icons"] = texture;
        // The loader finds an asset by its key in these maps, here "vibration_on", and not by the
        // name "on" given to the sprite itself.
        sources.sprites["vibration_on"] = std::make_shared<engine::Sprite>("on", texture);
        sources.sprites["vibration_off"] = std::make_shared<engine::Sprite>("off", texture);
        sources.templates["CurrencyUI"] =
            std::make_shared<engine::ObjectTemplate>("CurrencyUI", [](engine::SceneObject&) {});
        sources.materials["ground"] = std::make_shared<engine::Material>("ground");
    }

    std::shared_ptr<AssetManager> Parse(const std::string& text) {
        return content::LoadAssetManager(DataReader::Parse(text, "asset_manager.json"), sources);
    }

    std::string ErrorOf(const std::string& text) {
        try {
            Parse(text);
        } catch (const DataError& error) {
            return error.what();
        }
        // Returned when no error was thrown. It matches none of the expected messages, so a text
        // that loads fails its case.
        return "accepted";
    }

    AssetSources sources;
};

TEST_F(AssetManagerLoaderTest, ResolvesEveryPairInOrder) {
    const auto assets = Parse(R"({
        "sprites": [{"key": "VibOn", "value": "vibration_on"},
                    {"key": "VibOff", "value": "vibration_off"}],
        "templates": [{"key": "CurrencyUI", "value": "CurrencyUI"}],
        "materials": [{"key": "Ground", "value": "ground"}],
        "textures": [{"key": "Icons", "value": "icons"}]})");
    ASSERT_EQ(assets->spriteData.size(), 2u);
    EXPECT_EQ(assets->spriteData[0].key, "VibOn");
    EXPECT_EQ(assets->spriteData[0].value, sources.sprites["vibration_on"]);
    EXPECT_EQ(assets->spriteData[1].key, "VibOff");
    ASSERT_TRUE(assets->Initialize());
    EXPECT_EQ(assets->GetSprite("VibOff"), sources.sprites["vibration_off"]);
    EXPECT_EQ(assets->GetTemplate("CurrencyUI"), sources.templates["CurrencyUI"]);
    EXPECT_EQ(assets->GetMaterial("Ground"), sources.materials["ground"]);
    EXPECT_EQ(assets->GetTexture2D("Icons"), sources.textures["icons"]);
}

TEST_F(AssetManagerLoaderTest, ListsMayBeLeftOut) {
    const auto assets = Parse(R"({"templates": [{"key": "CurrencyUI", "value": "CurrencyUI"}]})");
    // A list missing from the file is read as empty, unlike a key missing inside a pair, which is
    // an error.
    EXPECT_TRUE(assets->spriteData.empty());
    EXPECT_EQ(assets->templateData.size(), 1u);
}

TEST_F(AssetManagerLoaderTest, TheGamesOwnFileResolvesTheKeysTheGameAsksFor) {
    // The game's own file is resolved against the assets from SetUp, so "VibOn" and "VibOff" must
    // lead to sprites found there.
    const auto assets = content::LoadAssetManagerFile(sources);
    ASSERT_TRUE(assets->Initialize());
    EXPECT_NE(assets->GetSprite("VibOn"), nullptr);
    EXPECT_NE(assets->GetSprite("VibOff"), nullptr);
}

TEST_F(AssetManagerLoaderTest, DataErrorsNameTheFileAndTheField) {
    // The cases cover a repeated key, a name unknown to its list, a missing key, an empty key and
    // a wrong shape. "vibration_on" is a sprite, so it is unknown among the materials.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"sprites": [{"key": "VibOn", "value": "vibration_on"},
                         {"key": "VibOn", "value": "vibration_off"}]})",
         "asset_manager.json: sprites[1].key: the key \"VibOn\" is used twice in sprites "
         "(first at sprites[0])"},
        {R"({"templates": [{"key": "CurrencyUI", "value": "Coin"}]})",
         "asset_manager.json: templates[0].value: there is no template named \"Coin\""},
        {R"({"materials": [{"key": "Ground", "value": "vibration_on"}]})",
         "asset_manager.json: materials[0].value: there is no material named \"vibration_on\""},
        {R"({"textures": [{"value": "icons"}]})",
         "asset_manager.json: textures[0].key: is missing"},
        {R"({"sprites": [{"key": "", "value": "vibration_on"}]})",
         "asset_manager.json: sprites[0].key: expected a name that is not empty"},
        {R"({"sprites": {"VibOn": "vibration_on"}})",
         "asset_manager.json: sprites: expected a list"},
        {R"("sprites")", "asset_manager.json: expected an object"},
    };
    // The message is searched for within the error and not compared whole, so the error may hold
    // more text around it.
    for (const Case& c : cases)
        EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos) << ErrorOf(c.text);
}

} // namespace
} // namespace CoreTests
