/*
 * Boots the game headless from its data files and checks, frame by frame, when pointer input
 * starts a level. A listener on the event bus counts LevelStart, so reading the count after a step
 * shows what that frame's input did. The same run checks that the audio manager has one source per
 * audio id.
 */
#include "content/GameScenes.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "services/AudioManager.h"

#include <gtest/gtest.h>

namespace content {
namespace {

using Kel::Managers::MainManager;

struct StartCounter {
    void Count(const Kel::Managers::Events::EventArgs*) { ++starts; }
    int starts = 0;
};

TEST(ManagerSceneInputTest, TheManagerSceneSoundsAndStartsALevelOnTheFirstHold) {
    engine::Runtime runtime;
    const GameContent game = LoadGameContent();
    RegisterGameScenes(runtime.Scenes(), game);
    engine::LogCapture log;
    StartGame(runtime.Scenes());
    MainManager* main = MainManager::Instance();
    ASSERT_NE(main->AudioManager(), nullptr);
    EXPECT_TRUE(main->AudioManager()->IsInitialized());
    EXPECT_EQ(main->AudioManager()->Owner().GetComponents<engine::AudioSource>().size(),
              static_cast<std::size_t>(Kel::Managers::Audio::AudioIDCount));

    StartCounter counter;
    main->EventManager()->Register(
        EventTypes::LevelStart, Kel::Managers::Events::Callback::Of<&StartCounter::Count>(counter));
    // 180 frames of 1/60 s are three seconds without input, in which no level may start.
    for (int frame = 0; frame < 180; ++frame)
        runtime.Step(1.0f / 60.0f);
    // The game settings make a level wait for the first hold.
    EXPECT_EQ(counter.starts, 0);
    runtime.Pointer().Push({engine::PointerPhase::Down, {200, 600}, 0});
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(counter.starts, 1);
    // A release and a new press go into one frame; the count stays 1 because the level has already
    // started.
    runtime.Pointer().Push({engine::PointerPhase::Up, {200, 600}, 0});
    runtime.Pointer().Push({engine::PointerPhase::Down, {200, 600}, 0});
    runtime.Step(1.0f / 60.0f);
    EXPECT_EQ(counter.starts, 1);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_FALSE(log.HasErrors()) << log.Errors().front();
}

} // namespace
} // namespace content
