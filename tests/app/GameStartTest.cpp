#include "app/GameStart.h"
#include "app/Bot.h"
#include "content/GameScenes.h"
#include "content/SoundClips.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>

namespace app {
namespace {

// Plays the game with the bot until its shots have been heard, then exits 0 when none of the
// game's sound effects was synthesised on the way (1, naming one, when one was).
[[noreturn]] void PlayUntilTheShotsAreHeard() {
    content::GameContent game = content::LoadGameContent();
    engine::Runtime runtime;
    runtime.SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    auto recording = std::make_unique<engine::RecordingAudioDevice>();
    const engine::RecordingAudioDevice& device = *recording;
    runtime.SetAudioDevice(std::move(recording));
    LaunchOptions options;
    options.bot = true;
    options.seed = 6;
    GameStart::Run(runtime, options, game);
    Bot bot(runtime, options.botSkill, 6);
    std::set<std::string> played;
    for (int frame = 0;
         frame < 3600 && !(played.contains("bow_release") && played.contains("arrow_hit"));
         ++frame) {
        runtime.Step(1.0f / 60.0f);
        bot.AfterFrame();
        for (const auto& call : device.Plays())
            played.insert(call.clipName);
    }
    if (!played.contains("bow_release") || !played.contains("arrow_hit")) {
        std::fprintf(stderr, "the shots were never heard\n");
        std::exit(2);
    }
    for (const auto& [name, clip] : content::MakeSoundClips()) {
        if (clip->SamplesMade()) {
            std::fprintf(stderr, "made %s\n", name.c_str());
            std::exit(1);
        }
    }
    std::fprintf(stderr, "made none of %zu sounds\n", content::MakeSoundClips().size());
    std::exit(0);
}

// A device that only records what is played (and so the silent device of a headless run)
// never needs a sound's samples: nothing is synthesised for it, at the start or later.
TEST(GameStartTest, AGameWhoseSoundsAreOnlyRecordedSynthesisesNoneOfThem) {
    // A fresh process: the clips are shared by the whole test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlayUntilTheShotsAreHeard(), ::testing::ExitedWithCode(0), "made none of");
}

} // namespace
} // namespace app
