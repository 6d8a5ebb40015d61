/*
 * Checks how the list of object pools is read and how placeholder templates are filled in. The
 * loader tests either read the shipped file or build JSON text from one default entry per pool
 * kind, edit that list through a callback and parse the result. Entries refer to templates by
 * name, so the templates have to be in the asset sources before any text is loaded. Good input is
 * judged by the order and contents of the loaded entries, bad input by the file and field named in
 * the error.
 */
#include "content/PoolingDataLoader.h"

#include "content/PoolTemplates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "services/PoolElement.h"
#include "services/PoolID.h"
#include "tests/content/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using Kel::Managers::Pool::PoolIDCount;
using Kel::Managers::Pool::PoolIDNames;

// An empty `templ` means the template has the same name as the pool. EntryText("Arrow", 40,
// "Lightning") gives pool Arrow forty copies of the Lightning template. The names go into the JSON
// unescaped, so they must not hold quotes or backslashes.
std::string EntryText(std::string_view kind, int count = 2, std::string_view templ = "") {
    return "{\"poolName\": \"" + std::string(kind) + "\", \"objectTemplate\": \"" +
           std::string(templ.empty() ? kind : templ) +
           "\", \"objectCount\": " + std::to_string(count) + ", \"goBackOnDisable\": true}";
}

// A file listing every kind in order, with `change` applied to the list of entry texts.
std::string FileText(const std::function<void(std::vector<std::string>&)>& change = {}) {
    // The entries start in PoolIDNames order, so an index used in a change callback is also the
    // index of the pool kind.
    std::vector<std::string> entries;
    for (std::string_view kind : PoolIDNames)
        entries.push_back(EntryText(kind));
    // The default argument is an empty std::function, and calling that would throw.
    if (change)
        change(entries);
    std::string text = "{\"poolObjects\": [";
    // The comma goes in front of every entry but the first, since JSON allows none after the last.
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i ? ", " : "") + entries[i];
    return text + "]}";
}

class PoolingDataLoaderTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test starts with a full set of templates
    // that no other test has changed.
    PoolingDataLoaderTest() { AddPoolTemplates(sources); }

    // Parsing happens inside the lambda too, so an error thrown there is caught just like one from
    // the loader.
    std::string ErrorOf(const std::string& text) {
        return Testing::ErrorOf(
            [&] { LoadPoolingData(DataReader::Parse(text, "pools.json"), sources); });
    }

    AssetSources sources;
};

TEST_F(PoolingDataLoaderTest, TheGamesFileServesEveryKindInOrder) {
    const auto pooling = LoadPoolingDataFile(sources);
    // Fatal on a mismatch, because the loop below indexes the list up to PoolIDCount.
    ASSERT_EQ(pooling->poolObjects.size(), static_cast<std::size_t>(PoolIDCount));
    for (int i = 0; i < PoolIDCount; ++i) {
        const auto& entry = pooling->poolObjects[static_cast<std::size_t>(i)];
        EXPECT_EQ(entry.poolName, PoolIDNames[static_cast<std::size_t>(i)]);
        EXPECT_GT(entry.objectCount, 0) << entry.poolName;
        EXPECT_TRUE(entry.goBackOnDisable) << entry.poolName << " is reused during play";
        // In the shipped file each pool uses the template that bears its own name.
        EXPECT_EQ(entry.objectTemplate, sources.templates.at(entry.poolName));
    }
}

TEST_F(PoolingDataLoaderTest, EntriesMayStandInAnyOrder) {
    // With sixteen kinds the swap touches indexes 0 and 15, so replacing entry 2 does not disturb
    // it. The loaded list must be back in kind order, with Currency first and TrajectorySphere
    // last.
    const std::string text = FileText([](std::vector<std::string>& entries) {
        std::swap(entries.front(), entries.back());
        entries[2] = EntryText("Arrow", 40, "Lightning");
    });
    const auto pooling = LoadPoolingData(DataReader::Parse(text, "pools.json"), sources);
    EXPECT_EQ(pooling->poolObjects.front().poolName, "Currency");
    EXPECT_EQ(pooling->poolObjects.back().poolName, "TrajectorySphere");
    // The count and the template have to travel with their entry, and a pool may use a template
    // named after another kind.
    EXPECT_EQ(pooling->poolObjects[2].objectCount, 40);
    EXPECT_EQ(pooling->poolObjects[2].objectTemplate, sources.templates.at("Lightning"));
}

TEST_F(PoolingDataLoaderTest, MistakesNameTheFileAndTheField) {
    // Each message is searched for as a part of the error, so a long list of allowed names can be
    // cut short. The indexes follow from the default order: an entry pushed after the sixteen
    // defaults is poolObjects[16], and erasing from 5 up to but not including 7 leaves out
    // Lightning and EnemyLevel1.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {FileText([](auto& e) { e[3] = EntryText("Bomb"); }),
         "pools.json: poolObjects[3].poolName: expected one of \"Currency\""},
        {FileText([](auto& e) { e[2] = EntryText("Arrow", -1); }),
         "pools.json: poolObjects[2].objectCount: expected a whole number from 0 to 10000, "
         "found a whole number -1"},
        {FileText([](auto& e) { e.push_back(EntryText("Dollar")); }),
         "pools.json: poolObjects[16].poolName: the pool kind \"Dollar\" has an entry already "
         "(at poolObjects[1])"},
        {FileText([](auto& e) { e.erase(e.begin() + 5, e.begin() + 7); }),
         "pools.json: poolObjects: every pool kind needs an entry; missing: Lightning, "
         "EnemyLevel1"},
        {FileText([](auto& e) { e[0] = EntryText("Currency", 1, "CoinIcon"); }),
         "pools.json: poolObjects[0].objectTemplate: there is no template named \"CoinIcon\""},
        {FileText([](auto& e) { e[4] = "{\"poolName\": \"FireExplosion\"}"; }),
         "pools.json: poolObjects[4].objectTemplate: is missing"},
        {FileText([](auto& e) {
             // The flag is the number 1 here, which must not be taken for true.
             e[1] =
                 "{\"poolName\": \"Dollar\", \"objectTemplate\": \"Dollar\", \"objectCount\": 1, "
                 "\"goBackOnDisable\": 1}";
         }),
         "pools.json: poolObjects[1].goBackOnDisable: expected true or false"},
        {"{\"poolObjects\": {}}", "pools.json: poolObjects: expected a list of pool entries"},
        {"[]", "pools.json: expected an object with the list poolObjects"},
    };
    // The streamed text is evaluated only when a check fails, so a passing case is loaded just
    // once.
    for (const auto& c : cases)
        EXPECT_NE(ErrorOf(c.text).find(c.message), std::string::npos)
            << "got: " << ErrorOf(c.text) << "\nwanted: " << c.message;
}

TEST_F(PoolingDataLoaderTest, StandInTemplatesMakePoolElementsAndKeepRealOnes) {
    // The fixture's own sources are already filled, so this test needs an empty set to show what
    // happens to a template that was there first.
    AssetSources own;
    const auto real =
        std::make_shared<const engine::ObjectTemplate>("RealArrow", [](engine::SceneObject&) {});
    own.templates.emplace("Arrow", real);
    AddPoolTemplates(own);
    // The total shows that the other kinds were filled in and that Arrow did not get a second
    // entry.
    EXPECT_EQ(own.templates.size(), static_cast<std::size_t>(PoolIDCount));
    EXPECT_EQ(own.templates.at("Arrow"), real);

    engine::Runtime runtime;
    engine::SceneObject* copy = engine::Instantiate(*own.templates.at("EnemyGiantLevel6"));
    EXPECT_FALSE(copy->ActiveSelf()) << "pooled copies wait inactive";
    EXPECT_NE(copy->GetComponent<Kel::Managers::Pool::PoolElement>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::ParticleSystem>(), nullptr);
    engine::SceneObject* hit = engine::Instantiate(*own.templates.at("ArrowHit"));
    // Fatal if absent, because the next line dereferences the particle system.
    ASSERT_NE(hit->GetComponent<engine::ParticleSystem>(), nullptr) << "effects can be played";
    EXPECT_FALSE(hit->GetComponent<engine::ParticleSystem>()->GetSettings().looping);
}

} // namespace
} // namespace content
