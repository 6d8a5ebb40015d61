#include "app/Bot.h"

#include "core/Callback.h"
#include "core/CurrencyArgs.h"
#include "core/CurrencyBalance.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/ads/SimulatedAdView.h"
#include "engine/core/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/LiveList.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/archery/ShotCalculator.h"
#include "game/economy/UpgradeButton.h"
#include "game/economy/UpgradeItemData.h"
#include "game/economy/UpgradePanel.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyDeadListener.h"
#include "game/skills/CardPanel.h"
#include "game/skills/ElementalArrowSkill.h"
#include "game/skills/SkillCard.h"
#include "game/skills/Skills.h"
#include "ui/FailPanel.h"
#include "ui/PanelManager.h"
#include "ui/WinPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numeric>

namespace app {

namespace {

using Kel::Bowline::EnemyBase;
using Kel::Bowline::GameClassesReferences;
using Kel::Bowline::PlayerShotController;

/// The scene that is up while one level gives way to the next.
constexpr const char* LoaderScene = "LevelLoaderScene";
/// A player waits for the circle to open on the level before the first press.
constexpr double LevelSettleTime = 0.6;
/// A press that has not turned into aiming by then was lost (the level was not listening).
constexpr double PressTimeout = 1.0;
/// Longest a hold goes on; the marker has swept both ways by then.
constexpr double LongestHold = 8.0;
/// Between taps on a panel that is still up, as a player taps again when nothing happens.
constexpr double RetapTime = 1.0;
/// A finger taps an ad's close button again if the ad is still up this many frames later.
constexpr int FramesBetweenAdTaps = 20;
constexpr int FramesBetweenCardTaps = 10;
constexpr int FramesBetweenUpgradeTaps = 6;
/// Enemies taken from their pool wait far behind the archers until they appear; anything
/// this far back is not on the field.
constexpr float BehindTheField = -20.0f;
/// The arc every volley flies with, in world units above its start.
constexpr float VolleyHeight = 3.0f;
/// The bot's generator draws from a stream of its own, apart from the game's.
constexpr std::uint64_t BotStream = 0x626f776c696e65ULL;

/// Over the field, below the top bar's buttons and clear of the panels' buttons.
engine::Vector2 FieldPoint() {
    return {engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.58f};
}

/// The panel's button when the panel is fully shown and takes input; nullptr otherwise.
template <class Panel>
engine::Button* ShownButton(engine::Runtime& runtime) {
    auto* panel = runtime.Scenes().FindFirst<Panel>();
    if (!panel)
        return nullptr;
    engine::Button* button = panel->Owner().template GetComponentInChildren<engine::Button>();
    if (!button || !button->Interactable())
        return nullptr;
    const engine::SceneObject& object = button->Owner();
    // A panel that is fading out still takes input; a finger waits for one that is fully up.
    if (engine::CanvasGroup::EffectiveAlpha(object) < 1.0f ||
        !engine::CanvasGroup::EffectiveInteractable(object) ||
        !engine::CanvasGroup::EffectiveBlocksRaycasts(object))
        return nullptr;
    return button;
}

/// The enemy stands in the box the volley looks for targets in (the box lies square to the
/// field, so its turn is not needed).
bool InTargetBox(const PlayerShotController& shots, const EnemyBase& enemy) {
    const engine::Transform* box = shots.referanceOverlabBoxCube.Get();
    if (!box)
        return false;
    const engine::Vector3 centre = box->Position();
    const engine::Vector3 half = box->LocalScale() * 0.5f;
    const engine::Vector3 at = enemy.Owner().GetTransform().Position();
    return std::abs(at.x - centre.x) <= half.x && std::abs(at.z - centre.z) <= half.z;
}

} // namespace

Bot::Bot(engine::Runtime& runtime, BotSkill skill, std::uint64_t seed)
    : runtime_(runtime), skill_(std::move(skill)) {
    random_.Seed(seed, BotStream);
}

Bot::~Bot() {
    // The bus outlives the bot only while the game runs; after that there is nothing to leave.
    const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    if (bus_ && main && main->EventManager() == bus_) {
        using Kel::Managers::Events::Callback;
        bus_->Unregister(EventTypes::CurrencyEarned, Callback::Of<&Bot::MoneyEarned>(*this));
        bus_->Unregister(EventTypes::CurrencySpent, Callback::Of<&Bot::MoneySpent>(*this));
    }
}

void Bot::ListenToMoney() {
    const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    Kel::Managers::Events::EventManager* bus = main ? main->EventManager() : nullptr;
    if (bus_ || !bus || !bus->IsInitialized())
        return;
    using Kel::Managers::Events::Callback;
    bus->Register(EventTypes::CurrencyEarned, Callback::Of<&Bot::MoneyEarned>(*this), false);
    bus->Register(EventTypes::CurrencySpent, Callback::Of<&Bot::MoneySpent>(*this), false);
    bus_ = bus;
    moneyAtLastResult_ = Money();
}

std::int64_t Bot::Money() const {
    const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    const Kel::Managers::CurrencyBalance* balances = main ? main->CurrencyBalance() : nullptr;
    return balances ? balances->Balance(0).value_or(0) : 0;
}

void Bot::MoneyEarned(const Kel::Managers::Events::EventArgs* args) {
    if (const auto* change = dynamic_cast<const Kel::Managers::Events::CurrencyArgs*>(args))
        if (change->currencyId == 0)
            current_.moneyEarned += change->changeAmount;
}

void Bot::MoneySpent(const Kel::Managers::Events::EventArgs* args) {
    if (const auto* change = dynamic_cast<const Kel::Managers::Events::CurrencyArgs*>(args))
        if (change->currencyId == 0)
            current_.moneySpent += change->changeAmount;
}

double Bot::Reaction() {
    const auto t = static_cast<double>(random_.Value());
    return skill_.shortestReaction + (skill_.longestReaction - skill_.shortestReaction) * t;
}

double Bot::Now() const {
    return runtime_.GetTime().GameTime();
}

std::string Bot::Describe(const LevelResult& result) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", result.seconds);
    return "Bot: level " + std::to_string(result.level) + (result.won ? " won" : " lost") +
           " after " + seconds + " s";
}

void Bot::AfterFrame() {
    ListenToMoney();
    if (fingerAt_ && !holding_) {
        // A tap's release, a frame after its press.
        Release();
        return;
    }
    if (TapTheAdCloseButton())
        return;
    if (TapAnOfferedCard())
        return;
    GameClassesReferences* level = GameClassesReferences::Instance.Get();
    switch (phase_) {
    case Phase::WaitingForLevel:
        WaitForLevel(level);
        return;
    case Phase::Playing:
        if (!level || level != playedLevel_) {
            // The level went away under the bot (a restart from elsewhere): start over.
            if (holding_)
                Release();
            phase_ = Phase::WaitingForLevel;
            levelSeenAt_.reset();
            return;
        }
        CountFallenArchers(*level);
        if (PlayerShotController* shots = level->PlayerShotController.Get())
            Play(*shots);
        return;
    case Phase::LevelOver:
        TapTheShownPanelButton();
        return;
    }
}

void Bot::WaitForLevel(GameClassesReferences* level) {
    const bool loading = runtime_.Scenes().Find(LoaderScene) != nullptr;
    // The level just played is gone once the loader is up; its registry's address may be
    // reused by the next one.
    if (loading || !level)
        playedLevel_ = nullptr;
    if (loading || !level || level == playedLevel_ || !level->PlayerShotController) {
        levelSeenAt_.reset();
        return;
    }
    if (!levelSeenAt_)
        levelSeenAt_ = Now();
    if (Now() - *levelSeenAt_ < LevelSettleTime)
        return;
    // Money first, as a player spends it before starting the level.
    if (BuyAnUpgrade())
        return;
    StartLevel(*level);
}

void Bot::StartLevel(GameClassesReferences& level) {
    NoteUpgradeBought();
    playedLevel_ = &level;
    phase_ = Phase::Playing;
    levelShownAt_ = *levelSeenAt_;
    current_.level = runtime_.Preferences().GetInt("Level") + 1;
    current_.attempt =
        last_ && last_->level == current_.level && !last_->won ? last_->attempt + 1 : 1;
    const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    current_.scene = main ? std::filesystem::path(main->LastLoadedScene()).stem().string() : "";
    // An attempt left unfinished (the level went away under the bot) counts for nothing but
    // its money, which stays in the books.
    current_.enemies = current_.kills = current_.archersLost = 0;
    current_.skills.clear();
    archerLive_.clear();
    CountFallenArchers(level);
    levelEndedAt_.reset();
    reported_ = false;
    tapped_ = false;
    // The first press starts the waves.
    Press(FieldPoint(), true);
}

void Bot::CountFallenArchers(GameClassesReferences& level) {
    const Kel::Bowline::ArcherAddController* archers = level.ArcherAddController.Get();
    if (!archers)
        return;
    for (const engine::Ref<Kel::Bowline::ArcherBlock>& block : archers->activeArcherBlocks) {
        if (!block)
            continue;
        const auto [seen, added] = archerLive_.try_emplace(block.Get(), block->Live);
        if (!added && seen->second && !block->Live)
            ++current_.archersLost;
        seen->second = block->Live;
    }
}

void Bot::Play(PlayerShotController& shots) {
    if (shots.endGame) {
        if (holding_)
            Release();
        levelEndedAt_ = Now();
        phase_ = Phase::LevelOver;
        if (const GameClassesReferences* level = GameClassesReferences::Instance.Get())
            if (const Kel::Bowline::EnemyDeadListener* deaths = level->EnemyDeadListener.Get()) {
                const std::vector<std::int32_t>& waves = deaths->waveTotalEnemyCount;
                current_.enemies = std::accumulate(waves.begin(), waves.end(), 0);
                current_.kills = deaths->paidKillCount;
            }
        return;
    }
    if (holding_) {
        Aim(shots);
        return;
    }
    if (Now() >= nextPressAt_ && MostDangerousEnemy())
        Press(FieldPoint(), true);
}

void Bot::ReleaseAfterReaction() {
    if (!releaseAt_)
        releaseAt_ = Now() + Reaction();
    if (Now() < *releaseAt_)
        return;
    Release();
    nextPressAt_ = Now() + Reaction();
}

void Bot::Aim(PlayerShotController& shots) {
    const double held = Now() - pressedAt_;
    if (!shots.buttonHold) {
        // Still filling the ring; a press the level never took is tried again.
        if (held > PressTimeout)
            Release();
        return;
    }
    const EnemyBase* enemy = MostDangerousEnemy();
    const engine::Transform* marker = shots.shotTargetPoint.Get();
    if (!enemy || !marker || held > LongestHold) {
        // Nothing to shoot at: the volley goes where it goes, and the next one waits.
        Release();
        return;
    }
    // Once the moment is seen, the hand follows a reaction later, whatever happens meanwhile.
    if (releaseAt_) {
        ReleaseAfterReaction();
        return;
    }
    // An enemy in the target box draws a homing volley, wherever the marker stands: no need
    // to wait for the sweep.
    if (InTargetBox(shots, *enemy)) {
        ReleaseAfterReaction();
        return;
    }
    const float markerZ = marker->Position().z;
    const float aimZ = AimDepth(shots, *enemy) + aimOffset_;
    const float nearZ =
        shots.startTargetPosition ? shots.startTargetPosition->Position().z : markerZ;
    // Let go as the marker reaches the depth, from whichever side it sweeps in.
    const bool reached =
        aimZ <= nearZ || (shots.targetLineDirectionForward ? markerZ >= aimZ : markerZ <= aimZ);
    if (reached)
        ReleaseAfterReaction();
}

float Bot::AimDepth(const PlayerShotController& shots, const EnemyBase& enemy) const {
    const engine::Vector3 at = enemy.Owner().GetTransform().Position();
    float flight = 0.0f;
    if (shots.shotCalculator && shots.mainTrajectoryStartPoint) {
        const engine::Vector3 from = shots.mainTrajectoryStartPoint->Position();
        flight = shots.shotCalculator->CalculateLaunchData(from, {from.x, 0.0f, at.z}, VolleyHeight)
                     .timeToTarget;
    }
    return at.z - std::max(enemy.Speed, 0.0f) * flight;
}

EnemyBase* Bot::MostDangerousEnemy() const {
    EnemyBase* nearest = nullptr;
    float nearestZ = 0.0f;
    for (EnemyBase* enemy : engine::LiveList<EnemyBase>::All()) {
        // Attacking enemies take no harm, and pooled ones wait out of play.
        if (!enemy->Live || enemy->immortal)
            continue;
        const float z = enemy->Owner().GetTransform().Position().z;
        if (z < BehindTheField)
            continue;
        if (!nearest || z < nearestZ) {
            nearest = enemy;
            nearestZ = z;
        }
    }
    return nearest;
}

void Bot::TapTheShownPanelButton() {
    engine::Button* button = nullptr;
    bool won = false;
    if ((button = ShownButton<Kel::Managers::Menu::WinPanel>(runtime_)))
        won = true;
    else
        button = ShownButton<Kel::Managers::Menu::FailPanel>(runtime_);
    if (!button) {
        // Tapped, and the panel went: the next level is on its way.
        if (tapped_) {
            phase_ = Phase::WaitingForLevel;
            levelSeenAt_.reset();
        }
        return;
    }
    if (tapped_ && Now() - lastTapAt_ < RetapTime)
        return;
    if (!reported_)
        Report(won);
    const auto* rect = button->Owner().GetComponent<engine::RectTransform>();
    if (!rect)
        return;
    Press(rect->ScreenRect().Center(), false);
    tapped_ = true;
    lastTapAt_ = Now();
}

void Bot::Report(bool won) {
    reported_ = true;
    LevelResult result = std::move(current_);
    current_ = LevelResult{};
    result.won = won;
    result.seconds = levelEndedAt_.value_or(Now()) - levelShownAt_;
    result.moneyBefore = moneyAtLastResult_;
    result.moneyAfter = Money();
    moneyAtLastResult_ = result.moneyAfter;
    engine::Log::Info(Describe(result));
    last_ = result;
    if (listener_)
        listener_(result);
}

bool Bot::TapTheAdCloseButton() {
    const auto* view = engine::LiveList<engine::SimulatedAdView>::First();
    engine::Button* close = view ? view->CloseButton() : nullptr;
    if (!close || !close->Owner().ActiveInHierarchy() || !close->Interactable())
        return false;
    // Ads stop the game's clock, so the wait between taps is counted in frames.
    if (adTapWait_ > 0) {
        --adTapWait_;
        return true;
    }
    adTapWait_ = FramesBetweenAdTaps;
    if (const auto* rect = close->Owner().GetComponent<engine::RectTransform>())
        Press(rect->ScreenRect().Center(), false);
    return true;
}

namespace {

// Elemental arrows first (they ride on every charged volley), then the other new skills (the
// field's turret, saw and rain work on their own), then whatever has most levels.
int CardWorth(const Kel::Bowline::Skills& skill) {
    const bool newArrow =
        !skill.Active && dynamic_cast<const Kel::Bowline::ElementalArrowSkill*>(&skill) != nullptr;
    return (newArrow ? 1000 : 0) + (skill.Active ? 5 : 500) + skill.SkillLevel * 10;
}

} // namespace

bool Bot::TapAnOfferedCard() {
    auto* panel = runtime_.Scenes().FindFirst<Kel::Bowline::CardPanel>();
    if (!panel || !panel->cardSelectOpen) {
        cardTapWait_ = 0;
        return false;
    }
    // The level-up came in the middle of a hold: the volley goes, then the card.
    if (holding_) {
        Release();
        return true;
    }
    if (cardTapWait_ > 0) {
        --cardTapWait_;
        return true;
    }
    if (panel->alpha < 1.0f)
        return true;
    Kel::Bowline::SkillCard* best = nullptr;
    for (Kel::Bowline::SkillCard* card : {panel->leftSkillCard.Get(), panel->rightSkillCard.Get()})
        if (card && card->TargetSkill &&
            (!best || CardWorth(*card->TargetSkill) > CardWorth(*best->TargetSkill)))
            best = card;
    const auto* rect = best ? best->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect)
        return true;
    engine::Log::Info("Bot: took the card " + best->TargetSkill->Name + " (level " +
                      std::to_string(best->TargetSkill->SkillLevel + 1) + ")");
    current_.skills.push_back(best->TargetSkill->Name);
    Press(rect->ScreenRect().Center(), false);
    cardTapWait_ = FramesBetweenCardTaps;
    return true;
}

bool Bot::BuyAnUpgrade() {
    using Kel::GameMechanics::IncrementalIdle::UpgradeButton;
    const Kel::Managers::MainManager* main = Kel::Managers::MainManager::Instance();
    const auto* panel = main ? main->UpgradePanel.Get() : nullptr;
    if (!panel || !panel->Owner().ActiveInHierarchy())
        return false;
    if (upgradeTapWait_ > 0) {
        --upgradeTapWait_;
        return true;
    }
    NoteUpgradeBought();
    UpgradeButton* cheapest = nullptr;
    for (const engine::Ref<UpgradeButton>& button : panel->upgradeButtons) {
        if (!button || !button->item || !button->Owner().ActiveInHierarchy() ||
            !button->item->MaxLevelCheck() || button->Unaffordable() ||
            !engine::CanvasGroup::EffectiveInteractable(button->Owner()))
            continue;
        if (!cheapest || button->item->currentPrice < cheapest->item->currentPrice)
            cheapest = button.Get();
    }
    const auto* rect = cheapest ? cheapest->Owner().GetComponent<engine::RectTransform>() : nullptr;
    if (!rect)
        return false;
    engine::Log::Info("Bot: bought the upgrade " + cheapest->item->name + " (level " +
                      std::to_string(cheapest->item->currentLevel + 1) + ") for " +
                      std::to_string(cheapest->item->CurrentPrice()));
    Press(rect->ScreenRect().Center(), false);
    tappedUpgrade_ = cheapest->item;
    tappedUpgradeLevel_ = cheapest->item->currentLevel;
    upgradeTapWait_ = FramesBetweenUpgradeTaps;
    return true;
}

void Bot::NoteUpgradeBought() {
    const std::shared_ptr<Kel::GameMechanics::IncrementalIdle::UpgradeItemData> item =
        tappedUpgrade_.lock();
    tappedUpgrade_.reset();
    if (item && item->currentLevel > tappedUpgradeLevel_)
        current_.upgrades.push_back(item->name);
}

void Bot::Press(engine::Vector2 at, bool aiming) {
    runtime_.Pointer().Push({engine::PointerPhase::Down, at, 0});
    fingerAt_ = at;
    holding_ = aiming;
    pressedAt_ = Now();
    releaseAt_.reset();
    if (aiming)
        aimOffset_ = random_.Range(-skill_.aimError, skill_.aimError);
}

void Bot::Release() {
    if (fingerAt_)
        runtime_.Pointer().Push({engine::PointerPhase::Up, *fingerAt_, 0});
    fingerAt_.reset();
    holding_ = false;
}

} // namespace app
