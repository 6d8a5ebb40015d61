#pragma once

#include "engine/scene/Component.h"
#include "levels/LevelList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Random;
}

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Managers {

/// The level flow, on the manager scene: starts each loaded level, counts won levels in
/// "Level", renews the play order "LevelList" once it has been played through, and has the
/// level loader run again after every finished or restarted level.
class GameManager : public engine::Component {
public:
    /// Leading levels the loop leaves out; copied from every LevelLoadedArgs.
    std::int32_t tutorialLevelCount = 0;
    /// Number of levels; copied from every LevelLoadedArgs.
    std::int32_t totalLevelCount = 0;
    /// Whether the loop is played in a random order; copied from every LevelLoadedArgs.
    bool shuffle = false;

    /// Subscribes LoadLevel to LevelRestart and LevelFinish, LevelSuccess and LevelLoaded,
    /// in that order, for the life of the bus.
    void Initialize();
    /// A level has loaded: makes its scene active (unless the manager scene's lighting is
    /// used), takes the level counts, runs the ranked initialisation, then starts the level
    /// at once or at the first hold.
    void LevelLoaded(const Events::EventArgs* args);
    /// The first hold of a waiting level: raises LevelStart and stops listening to holds.
    void StartGame(const Events::EventArgs* args);
    /// Loads "LevelLoaderScene" beside the others; its loader brings in the current level.
    void LoadLevel(const Events::EventArgs* args);
    /// A level was won: "Level" goes up by one and the play order is renewed when due, saved
    /// as one (when that save fails, neither changes and the level is played again).
    void LevelSuccess(const Events::EventArgs* args);
    /// Every level, 0 to totalLevelCount - 1, in order.
    Scene::LevelList CreateLevelList() const;

    /// Whether winning makes `level` (the new "Level") start a new pass over the loop, for a
    /// play order of `count` entries (`count` > 0) and `totalLevelCount` levels.
    static bool IsRebuildDue(std::int32_t level, std::int32_t count, std::int32_t totalLevelCount);
    /// Shuffles the entries in place, drawing from `random` (a Fisher–Yates pass from the back).
    static void Shuffle(std::vector<std::int32_t>& entries, engine::Random& random);

private:
    /// The writes of LevelSuccess.
    void AdvanceLevel();
    /// The stored play order; when it is missing or cannot be used, the play order of every
    /// level, stored in its place so that progress goes on (nothing while no level count is
    /// known).
    std::optional<Scene::LevelList> StoredLevelList() const;
};

} // namespace Kel::Managers
