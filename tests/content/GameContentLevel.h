#pragma once

#include "game/TestLevelParts.h"
#include "game/enemies/EnemyLevel.h"

#include "content/EnemyTemplates.h"
#include "content/GameScenes.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "services/PoolingManager.h"

namespace content::Testing {

/// The enemies' level (archer tiles, the dead-listener, area strikes, sounds) with the game's
/// own pools beside it: every enemy, arrow, pickup and effect comes from the templates and
/// pool entries that LoadGameContent builds from the data files.
class GameContentLevel {
public:
    GameContentLevel() {
        pools = Kel::Testing::MakePools(level.archers.harness, game.pools, "Game Pools", "Pool");
        level.areaStrikes->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
    }
    ~GameContentLevel() { pools->OnApplicationQuit(); }
    GameContentLevel(const GameContentLevel&) = delete;
    GameContentLevel& operator=(const GameContentLevel&) = delete;

    void Step(float seconds = 0.02f) { level.Step(seconds); }
    /// Steps 0.02 s frames until `seconds` have passed.
    void Run(float seconds) { level.Run(seconds); }

    /// An object of `kind` from the game's pools, handed out at `position`.
    engine::SceneObject* Take(Kel::Managers::Pool::PoolID kind,
                              engine::Vector3 position = engine::Vector3::Zero()) {
        return pools->GetObjectById(kind, position, engine::Quaternion::Identity());
    }

    Kel::Bowline::Testing::EnemyLevel level;
    GameContent game = LoadGameContent();
    Kel::Managers::PoolingManager* pools = nullptr;
};

} // namespace content::Testing
