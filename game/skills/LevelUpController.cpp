/*
 * Turns experience into player levels and shows them on the level widget. OnStart takes the widget
 * parts from the panel and finds the skill manager. From then on ExpAdded drives everything: it
 * adds to the total, calls LevelUp when the threshold is reached and then animates the bar.
 * LevelUp has to run before SetProgress, because the bar is measured between the lastXp and
 * targetExp it sets.
 */
#include "game/skills/LevelUpController.h"

#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archery/GameClassesReferences.h"
#include "game/economy/LevelInfoPanel.h"
#include "game/skills/SkillManager.h"

#include <cmath>
#include <string>

namespace Kel::Bowline {

namespace {

constexpr float PulseScale = 1.1f;
constexpr float PulseSeconds = 0.2f;
constexpr float BarSeconds = 0.1f;

} // namespace

std::string LevelUpController::LevelTitle(std::int32_t level) {
    return "Level " + std::to_string(level);
}

void LevelUpController::OnStart() {
    GetProgress();
    if (!skillManager)
        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
            skillManager = registry->SkillManager;
}

void LevelUpController::GetProgress() {
    // The menu's panel, unless the level set its own.
    if (!levelInfoPanel)
        levelInfoPanel = Managers::MainManager::Instance()->LevelInfoPanel();
    if (levelInfoPanel) {
        levelText = levelInfoPanel->LevelText;
        levelProgressImage = levelInfoPanel->LevelProgressImage;
        levelParent = levelInfoPanel->LevelParent;
    } else {
        engine::Log::Error("LevelUpController: no level information panel shows the level");
    }
    if (levelProgressImage)
        levelProgressImage->SetFillAmount(0.0f);
    // The count multiplies the square root in LevelUp, so it must be 1 before the first level-up;
    // at 0 that term would vanish.
    levelCounter = 1;
    if (levelText)
        levelText->SetString(LevelTitle(levelCounter));
}

void LevelUpController::RegisterLevelUpController() {
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "LevelUpController.RegisterLevelUpController: there is no event bus");
    bus->Register(EventTypes::LevelStart2,
                  Managers::Events::Callback::Of<&LevelUpController::LevelStart>(*this), true);
}

void LevelUpController::LevelStart(const Managers::Events::EventArgs* /*args*/) {
    if (!levelParent)
        return;
    levelParent->Owner().SetActive(true);
    Pulse();
}

void LevelUpController::Pulse() {
    if (!levelParent)
        return;
    // The callback holds the widget and not the controller, so shrinking back depends only on the
    // widget still being there.
    engine::Ref<engine::Transform> widget = levelParent;
    engine::Tweens::Scale(*levelParent, engine::Vector3::One() * PulseScale, PulseSeconds)
        .OnComplete([widget] {
            if (widget)
                engine::Tweens::Scale(*widget, engine::Vector3::One(), PulseSeconds);
        });
}

void LevelUpController::ExpAdded(float expCount) {
    currentExp += expCount;
    // Reaching the threshold exactly is enough to level up.
    if (targetExp <= currentExp)
        LevelUp();
    SetProgress();
}

void LevelUpController::LevelUp() {
    lastXp = currentExp;
    // Uses the level being left, so it comes before the increment. From the defaults, level 1
    // gives 2 + 5 + sqrt(2) * 1 = 8.41, and level 2 then gives 8.41 + 5 + sqrt(8.41) * 2 = 19.22.
    targetExp = targetExp + consNumber + std::sqrt(targetExp) * static_cast<float>(levelCounter);
    ++levelCounter;
    if (levelText)
        levelText->SetString(LevelTitle(levelCounter));
    Pulse();
    if (SkillManager* skills = skillManager.Get())
        skills->LevelUp();
    else
        engine::Log::Error("LevelUpController.LevelUp: there is no skill manager to offer cards");
}

void LevelUpController::SetProgress() {
    // Two running animations would both write the same fill amount.
    if (progressTween.IsActive())
        progressTween.Kill();
    if (!levelProgressImage)
        return;
    engine::Ref<engine::Image> bar = levelProgressImage;
    // After a level-up at 2 with the next threshold at 8.41, a total of 5 fills (5 - 2) / (8.41 -
    // 2) = 0.47 of the bar. Right after a level-up the result is 0.
    const float target = (currentExp - lastXp) / (targetExp - lastXp);
    progressTween = engine::Tweens::To([bar] { return bar ? bar->FillAmount() : 0.0f; },
                                       [bar](float fill) {
                                           if (bar)
                                               bar->SetFillAmount(fill);
                                       },
                                       target, BarSeconds);
}

} // namespace Kel::Bowline
