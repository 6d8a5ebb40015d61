/*
 * Keeps count of a level's deaths, wave by wave. OnStart gathers the services and turns the
 * level's wave lists into one death total per wave. From then on each DeadEnemy call pays the kill
 * if it is a paying one, moves the progress bar and ends in WinCheck, which compares deadCounter
 * with the current total. The spawner keeps a wave index of its own, so both indexes must advance
 * by one for each cleared wave.
 */
#include "game/enemies/EnemyDeadListener.h"

#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/economy/MoneyExplosionManager.h"
#include "game/economy/MoneyManager.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/skills/LevelUpController.h"
#include "levels/LevelController.h"
#include "levels/LevelInfo.h"
#include "services/HapticController.h"
#include "services/PoolingManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>

namespace Kel::Bowline {

void EnemyDeadListener::OnStart() {
    hapticController = Utility::HapticController::Instance();
    Managers::MainManager* main = Managers::MainManager::Instance();
    poolingManager = main->PoolingManager();
    if (MoneyManager* money = main->MoneyManager.Get())
        moneyExplosionManager = money->MoneyExplosionManager;
    if (!levelUpController)
        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
            levelUpController = registry->LevelUpController;
    // The menu's panel, unless the level set its own.
    if (!levelInfoPanel)
        levelInfoPanel = Managers::MainManager::Instance()->LevelInfoPanel();
    // Runs last because it writes the first wave's text and an empty bar to the panel chosen
    // above.
    GetTotalEnemy();
}

void EnemyDeadListener::GetTotalEnemy() {
    waveTotalEnemyCount.clear();
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    Bowline::LevelController* level = registry ? registry->LevelController.Get() : nullptr;
    Bowline::LevelInfo* info = level ? level->LevelInfo.Get() : nullptr;
    if (info) {
        for (const WaveInfos& wave : info->WaveInfos) {
            // Sums over the groups: groups of 3 and 2 enemies make a wave of 5 deaths. A group
            // must list no more enemies than its area has positions, because the spawner places
            // only as many as there are positions while each listed enemy counts here.
            std::int32_t total = 0;
            for (const SpawnInfo& group : wave.Wave)
                total += static_cast<std::int32_t>(group.SpawnEnemyTypes.size());
            waveTotalEnemyCount.push_back(total);
        }
    } else {
        engine::Log::Error("EnemyDeadListener: the level has no LevelInfo, so there are no waves");
    }
    ShowWave(0);
    SetProgress(0.0f);
}

void EnemyDeadListener::IncomeAppendValueUpdate() {
    const float stored =
        engine::Runtime::Current().Preferences().GetFloat("IncomeAppendValue", 0.0f);
    // A damaged save must not turn into an out-of-range conversion.
    if (!std::isfinite(stored)) {
        incomeAppendValue = 0;
        return;
    }
    // Half the range, so that adding an enemy's money value cannot overflow.
    const double limit = std::numeric_limits<std::int32_t>::max() / 2;
    // Clamped as a double, which holds the limit 1073741823 exactly, then cut towards zero: a
    // stored 2.9 becomes 2 and -2.9 becomes -2.
    incomeAppendValue =
        static_cast<std::int32_t>(std::clamp(static_cast<double>(stored), -limit, limit));
}

void EnemyDeadListener::DeadEnemy(EnemyBase& enemyBase, engine::Vector3 deadPosition,
                                  bool moneyExplosion) {
    if (hapticController)
        hapticController->Vibrate(Utility::HapticKind::HeavyImpact);
    // Counted whether or not the kill pays, since deaths clear a wave, not paid kills.
    ++deadCounter;
    if (moneyExplosion) {
        ++paidKillCount;
        if (levelUpController)
            levelUpController->ExpAdded(enemyBase.Exp);
        else
            engine::Log::Error("EnemyDeadListener: no level-up controller takes the experience");
        if (moneyExplosionManager)
            moneyExplosionManager->MoneyExplosion(incomeAppendValue + enemyBase.MoneyValue,
                                                  MoneyDelay, deadPosition, 0.0f);
        else
            engine::Log::Error("EnemyDeadListener: no money explosion pays the kill");
    }
    // A death after the last wave was cleared has no wave to count towards.
    const auto wave = static_cast<std::size_t>(waveCounter);
    // The payment is already made at this point, so a late death still earns its money and
    // experience but moves no bar.
    if (waveCounter < 0 || wave >= waveTotalEnemyCount.size()) {
        engine::Log::Error("EnemyDeadListener: a death after the last wave was cleared");
        return;
    }
    // The test keeps an empty wave from dividing by zero. With 3 deaths out of 4 the bar is filled
    // to 0.75.
    if (waveTotalEnemyCount[wave] > 0)
        SetProgress(static_cast<float>(deadCounter) /
                    static_cast<float>(waveTotalEnemyCount[wave]));
    // Must follow the bar update, because clearing the wave resets deadCounter and empties the bar
    // for the next wave.
    WinCheck();
}

void EnemyDeadListener::WinCheck() {
    const auto wave = static_cast<std::size_t>(waveCounter);
    if (waveCounter < 0 || wave >= waveTotalEnemyCount.size() ||
        deadCounter < waveTotalEnemyCount[wave])
        return;
    // The count and index move on before the spawner is told, so a death reported after this
    // belongs to the next wave.
    deadCounter = 0;
    ++waveCounter;
    // After the last wave waveCounter equals the number of waves, so the text and bar stay as they
    // are. The spawner is still told, since it decides on the win.
    if (static_cast<std::size_t>(waveCounter) < waveTotalEnemyCount.size()) {
        ShowWave(waveCounter);
        SetProgress(0.0f);
    }
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    EnemySpawnManager* spawner = registry ? registry->EnemySpawnManager.Get() : nullptr;
    ENGINE_REQUIRE(spawner, "EnemyDeadListener.WinCheck: the level has no EnemySpawnManager");
    spawner->WaveCompleted();
}

void EnemyDeadListener::ShowWave(std::int32_t wave) {
    if (engine::Text* text = levelInfoPanel ? levelInfoPanel->WaveText.Get() : nullptr)
        text->SetString("Wave " + std::to_string(wave + 1));
}

void EnemyDeadListener::SetProgress(float fill) {
    if (engine::Image* bar = levelInfoPanel ? levelInfoPanel->WaveProgressImage.Get() : nullptr)
        bar->SetFillAmount(fill);
}

} // namespace Kel::Bowline
