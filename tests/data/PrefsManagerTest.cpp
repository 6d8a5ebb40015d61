/*
 * Checks the preference manager against the runtime's preference store. Initialize() fills each
 * declared preference from the store, or stores its default when no value of the right type is
 * there. Reads then answer from that cached copy, while writes change both the copy and the store.
 * A test declares its preferences, may fill the store first, and calls Initialize() before it
 * reads; comparing the manager's answer with the store's tells the two copies apart.
 */
#include "data/PrefsManager.h"

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Managers {
namespace {

class PrefsManagerTest : public ::testing::Test {
protected:
    // One preference of each type, as the asset declares them.
    static std::unique_ptr<PrefsManager> Declared() {
        auto prefs = std::make_unique<PrefsManager>();
        // The names have to equal the enumerators int1, float1 and string1, since an id finds its
        // declaration by name.
        prefs->IntPrefs.emplace_back("int1", 7);
        prefs->FloatPrefs.emplace_back("float1", 2.5f);
        prefs->StringPrefs.emplace_back("string1", "archer");
        return prefs;
    }

    engine::PreferenceStore& Store() { return runtime.Preferences(); }

    engine::Runtime runtime;
};

TEST_F(PrefsManagerTest, FirstRunStoresEveryDefault) {
    auto prefs = Declared();
    prefs->Initialize();

    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 7);
    EXPECT_FLOAT_EQ(prefs->GetFloat(PrefFloatID::float1), 2.5f);
    EXPECT_EQ(prefs->GetString(PrefStringID::string1), "archer");
    // The fallbacks differ from the defaults, so these values prove that the defaults were really
    // written.
    EXPECT_EQ(Store().GetInt("int1", -1), 7);
    EXPECT_FLOAT_EQ(Store().GetFloat("float1", -1), 2.5f);
    EXPECT_EQ(Store().GetString("string1", "none"), "archer");
}

TEST_F(PrefsManagerTest, StoredValuesWinOverDefaults) {
    Store().SetInt("int1", 3);
    Store().SetFloat("float1", 0.25f);
    Store().SetString("string1", "");
    auto prefs = Declared();
    prefs->Initialize();

    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 3);
    EXPECT_FLOAT_EQ(prefs->GetFloat(PrefFloatID::float1), 0.25f);
    EXPECT_EQ(prefs->GetString(PrefStringID::string1), "") << "an empty stored string is a value";
}

TEST_F(PrefsManagerTest, TheCacheIsReadUntilTheNextInitialize) {
    auto prefs = Declared();
    prefs->Initialize();
    // Goes past the manager straight to the store, so the cached 7 is out of step until
    // Initialize() reads again.
    Store().SetInt("int1", 99);
    Store().SetString("string1", "changed behind its back");

    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 7);
    EXPECT_EQ(prefs->GetString(PrefStringID::string1), "archer");

    prefs->Initialize();
    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 99);
    EXPECT_EQ(prefs->GetString(PrefStringID::string1), "changed behind its back");
}

TEST_F(PrefsManagerTest, SettingWritesThroughUnderThePrefName) {
    auto prefs = Declared();
    prefs->Initialize();
    prefs->SetInt(PrefIntID::int1, -4);
    prefs->SetFloat(PrefFloatID::float1, 9.75f);
    prefs->SetString(PrefStringID::string1, "bow");

    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), -4);
    EXPECT_EQ(Store().GetInt("int1"), -4);
    EXPECT_FLOAT_EQ(Store().GetFloat("float1"), 9.75f);
    EXPECT_EQ(Store().GetString("string1"), "bow");

    prefs->IntPrefs[0].SetVal(12);
    EXPECT_EQ(prefs->IntPrefs[0].val(), 12);
    EXPECT_EQ(Store().GetInt("int1"), 12) << "the property writes through as well";
}

TEST_F(PrefsManagerTest, TheFirstDeclarationWithTheNameIsTheOneUsed) {
    auto prefs = Declared();
    prefs->IntPrefs.emplace_back("int1", 100);
    prefs->Initialize();
    EXPECT_EQ(prefs->IntPrefs[1].GetIntValue(), 7)
        << "the second loads what the first stored, not its own default";

    // The id reaches only the first declaration, so the second keeps its cached 7 although the key
    // they share has changed. Setting the second to 6 likewise leaves the first at 5.
    prefs->SetInt(PrefIntID::int1, 5);
    EXPECT_EQ(prefs->IntPrefs[0].GetIntValue(), 5);
    EXPECT_EQ(prefs->IntPrefs[1].GetIntValue(), 7);
    prefs->IntPrefs[1].SetInt(6);
    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 5);
}

TEST_F(PrefsManagerTest, AValueStoredAsAnotherTypeGivesWayToTheDefault) {
    // The int preference finds text under its key, takes its default 7 and overwrites the text, so
    // the key reads as an int again.
    Store().SetString("int1", "seven");
    auto prefs = Declared();
    prefs->Initialize();

    EXPECT_EQ(prefs->GetInt(PrefIntID::int1), 7);
    EXPECT_EQ(Store().GetInt("int1", -1), 7);
}

TEST_F(PrefsManagerTest, AnUndeclaredIdIsReportedAndWritesNothing) {
    PrefsManager prefs;
    prefs.Initialize();
    // Capturing starts after Initialize(), so the three errors counted come from the calls below:
    // two reads that fall back to 0 and an empty string, and one write that is dropped.
    engine::LogCapture log;

    EXPECT_EQ(prefs.GetInt(PrefIntID::int1), 0);
    EXPECT_EQ(prefs.GetString(PrefStringID::string1), "");
    prefs.SetFloat(PrefFloatID::float1, 1.5f);

    EXPECT_EQ(log.Errors().size(), 3u);
    EXPECT_TRUE(log.Contains("\"float1\"", engine::LogLevel::Error));
    EXPECT_FALSE(Store().HasKey("float1"));
}

TEST_F(PrefsManagerTest, TheFirstLiveInstanceStaysTheInstance) {
    auto first = Declared();
    auto second = Declared();
    EXPECT_EQ(PrefsManager::Instance(), nullptr);

    // Initialize() makes a manager the instance, construction does not, and a second one does not
    // replace it while the first lives.
    first->Initialize();
    second->Initialize();
    EXPECT_EQ(PrefsManager::Instance(), first.get());

    first.reset();
    // The second manager does not move up by itself, although it was initialized before; it has to
    // be initialized again.
    EXPECT_EQ(PrefsManager::Instance(), nullptr);
    second->Initialize();
    EXPECT_EQ(PrefsManager::Instance(), second.get());
}

} // namespace
} // namespace Kel::Managers
