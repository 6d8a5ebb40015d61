/*
 * Checks the vibration, sound effect and music switches, which the settings manager keeps as ints
 * in the preference store. Initialize() reads them and announces the vibration state on the event
 * bus; ChangeVib() stores and announces, while the sound and music setters store without a
 * vibration event. The fixture registers its listener before a test makes a manager, so the
 * start-up announcement is heard as well. The store belongs to the fixture, and it alone carries
 * the switches from one manager to the next.
 */
#include "data/SettingsManager.h"

#include "core/BoolArgs.h"
#include "core/Callback.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Kel::Managers {
namespace {

// Stands in for the vibration button: keeps every state it is told.
class VibrationListener {
public:
    void VibChange(const Events::EventArgs* args) {
        // The cast gives null for a missing record or one of another type. That is kept as
        // nullopt, so it fails the comparison instead of passing for false.
        const auto* state = dynamic_cast<const Events::BoolArgs*>(args);
        heard.push_back(state ? std::optional<bool>(state->value) : std::nullopt);
    }
    std::vector<std::optional<bool>> heard;
};

class SettingsManagerTest : public ::testing::Test {
protected:
    SettingsManagerTest() {
        harness.Bus().Register(EventTypes::VibrationChange,
                               Events::Callback::Of<&VibrationListener::VibChange>(listener));
    }

    engine::PreferenceStore& Store() { return harness.runtime.Preferences(); }

    Testing::MainManagerHarness harness;
    VibrationListener listener;
};

TEST_F(SettingsManagerTest, AFirstRunStartsWithEverythingOnAndAnnouncesIt) {
    SettingsManager settings;
    settings.Initialize();

    EXPECT_TRUE(settings.VibOn());
    EXPECT_TRUE(settings.SoundFx());
    EXPECT_TRUE(settings.Music());
    EXPECT_EQ(listener.heard, (std::vector<std::optional<bool>>{true}));
    EXPECT_FALSE(Store().HasKey("VibrationState")) << "reading writes nothing";
}

TEST_F(SettingsManagerTest, OnlyAStoredOneIsOn) {
    // Only 1 or a missing key means on. The rows with 2 and -1 are there because a plain test for
    // non-zero would read them as on.
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
    for (const auto& c : cases) {
        for (const char* key : {"VibrationState", "SoundFxState", "MusicState"}) {
            // Emptied for each key, so only the key being tested is stored and nothing lingers
            // from an earlier round.
            Store().DeleteAll();
            if (c.stored)
                Store().SetInt(key, *c.stored);
            SettingsManager settings;
            settings.Initialize();
            const bool read = std::string(key) == "VibrationState" ? settings.VibOn()
                              : std::string(key) == "SoundFxState" ? settings.SoundFx()
                                                                   : settings.Music();
            EXPECT_EQ(read, c.on) << key << " stored as "
                                  << (c.stored ? std::to_string(*c.stored) : "nothing");
        }
    }
}

TEST_F(SettingsManagerTest, TheStartUpAnnouncesTheStoredVibrationState) {
    Store().SetInt("VibrationState", 0);
    SettingsManager settings;
    settings.Initialize();
    EXPECT_EQ(listener.heard, (std::vector<std::optional<bool>>{false}));
}

TEST_F(SettingsManagerTest, ChangingVibrationStoresItAndAnnouncesEveryChange) {
    SettingsManager settings;
    settings.Initialize();
    // Drops the start-up announcement, so only the calls below are counted.
    listener.heard.clear();

    settings.ChangeVib(false);
    EXPECT_FALSE(settings.VibOn());
    EXPECT_EQ(Store().GetInt("VibrationState", -1), 0);
    settings.ChangeVib(false);
    settings.ChangeVib(true);
    EXPECT_EQ(Store().GetInt("VibrationState", -1), 1);
    EXPECT_EQ(listener.heard, (std::vector<std::optional<bool>>{false, false, true}))
        << "announced also when nothing changed";
}

TEST_F(SettingsManagerTest, SoundAndMusicAreStoredQuietly) {
    SettingsManager settings;
    settings.Initialize();
    listener.heard.clear();

    settings.SetSoundFx(false);
    settings.SetMusic(false);
    EXPECT_FALSE(settings.SoundFx());
    EXPECT_FALSE(settings.Music());
    EXPECT_EQ(Store().GetInt("SoundFxState", -1), 0);
    EXPECT_EQ(Store().GetInt("MusicState", -1), 0);
    EXPECT_TRUE(listener.heard.empty());

    settings.SetMusic(true);
    EXPECT_EQ(Store().GetInt("MusicState", -1), 1);
}

TEST_F(SettingsManagerTest, TheSwitchesSurviveARestart) {
    {
        // The inner scope ends the first manager's life, so the second can learn of the two
        // changes only from the store.
        SettingsManager before;
        before.Initialize();
        before.ChangeVib(false);
        before.SetSoundFx(false);
    }
    SettingsManager after;
    after.Initialize();
    EXPECT_FALSE(after.VibOn());
    EXPECT_FALSE(after.SoundFx());
    // Never set by the first manager, so it is still on by default.
    EXPECT_TRUE(after.Music());
}

} // namespace
} // namespace Kel::Managers
