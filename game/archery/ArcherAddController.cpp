/*
 * Runs a level's archers from two lists of blocks, all of them and the opened ones, with a stored
 * count that says how many to open. SetArcher comes before AddArcher, because it fetches the shot
 * controller and the count that AddArcher continues from. After that, deaths and revivals work
 * through the blocks' Live flags, and FailCheck turns those flags into the live count and, at
 * zero, into the level failure. A won level writes the survivors back as the count for the next
 * one.
 */
#include "game/archery/ArcherAddController.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "core/Preferences.h"
#include "engine/core/Log.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Transform.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/economy/IncrementalManager.h"
#include "game/economy/UpgradeItemData.h"
#include "services/HapticController.h"

#include <algorithm>
#include <string>

namespace Kel::Bowline {

namespace {

constexpr const char* ArcherCountKey = "ArcherCount";
// Archers closer than this to an enemy's victim die in the same attack.
constexpr float NeighbourRadius = 3.2f;
// Survivors up to this many are the archers everyone owns.
constexpr std::int32_t FreeArcherCount = 3;

} // namespace

void ArcherAddController::OnStart() {
    hapticController = Utility::HapticController::Instance();
}

void ArcherAddController::RegisterArcherAddController() {
    Managers::MainManager* main = Managers::MainManager::Instance();
    Managers::Events::EventManager* bus = main ? main->EventManager() : nullptr;
    ENGINE_REQUIRE(bus, "ArcherAddController: no event bus to register on");
    using Managers::Events::Callback;
    bus->Register(::EventTypes::LevelSuccess,
                  Callback::Of<&ArcherAddController::LevelSuccess>(*this), true);
    bus->Register(::EventTypes::LevelFail, Callback::Of<&ArcherAddController::LevelFail>(*this),
                  true);
}

void ArcherAddController::LevelSuccess(const Managers::Events::EventArgs* /*args*/) {
    ArcherSet();
}

void ArcherAddController::LevelFail(const Managers::Events::EventArgs* /*args*/) {}

void ArcherAddController::SetArcher() {
    GameClassesReferences* references = GameClassesReferences::Instance.Get();
    playerShotController = references ? references->PlayerShotController : nullptr;

    engine::PreferenceStore& preferences = Data::Preferences();
    // A missing key reads as 0 and anything below the default is raised to it, so a stored 2
    // becomes 3 when the default is 3.
    archerCount = std::max(preferences.GetInt(ArcherCountKey, 0), defaultArcherCount);
    preferences.SetInt(ArcherCountKey, archerCount);
    ActiveArcherCount = archerCount;

    // The count must not be negative when it is cast, since -1 would turn into a huge size. With
    // 12 stored and 9 blocks, 9 are opened while archerCount stays 12, and AddArcher then finds
    // nothing left to open.
    const std::size_t opened =
        std::min(static_cast<std::size_t>(std::max(archerCount, 0)), archerBlocks.size());
    for (std::size_t i = 0; i < opened; ++i)
        OpenBlock(i);
}

void ArcherAddController::AddArcher() {
    // The count is also the index of the next closed block: with 4 open, blocks 0 to 3 are taken
    // and block 4 is opened, so the count may rise only after the call.
    if (archerCount >= 0 && static_cast<std::size_t>(archerCount) < archerBlocks.size()) {
        OpenBlock(static_cast<std::size_t>(archerCount));
        ++archerCount;
        Data::Preferences().SetInt(ArcherCountKey, archerCount);
    }
    ActiveArcherCount = archerCount;
}

// Writes the count one ahead but leaves archerCount alone. AddArcher then stores the same number
// again, so calling both adds one archer, not two.
void ArcherAddController::SaveAddedArcher() const {
    if (archerCount >= 0 && static_cast<std::size_t>(archerCount) < archerBlocks.size())
        Data::Preferences().SetInt(ArcherCountKey, archerCount + 1);
}

void ArcherAddController::OpenBlock(std::size_t index) {
    ArcherBlock* block = archerBlocks[index].Get();
    ENGINE_REQUIRE(block,
                   "ArcherAddController: archer block " + std::to_string(index) + " is missing");
    block->OpenArcherBlock();
    if (PlayerShotController* shots = playerShotController.Get())
        shots->AddArcher(*block);
    // Blocks are appended as they open, which lets the reverse walks below meet the newest archer
    // first.
    activeArcherBlocks.push_back(block);
}

void ArcherAddController::ArcherSet() {
    const std::int32_t survivors = LiveCount();
    engine::PreferenceStore& preferences = Data::Preferences();
    GameClassesReferences* references = GameClassesReferences::Instance.Get();
    IncrementalManager* upgrade = references ? references->IncrementalManager.Get() : nullptr;
    // The archers and the level of the archer-count upgrade are saved as one, so that the
    // next level opens as many archers as the upgrade was paid for.
    const bool saved = preferences.WriteTogether([&] {
        // The upgrade level is the number of archers beyond the free ones: 5 survivors store 5 and
        // level 2, while 2 survivors store the default count and level 0. FreeArcherCount and
        // defaultArcherCount are separate values and have to be kept equal for this to hold.
        if (survivors <= FreeArcherCount) {
            preferences.SetInt(ArcherCountKey, defaultArcherCount);
            if (upgrade)
                upgrade->SetCountLevel(0);
        } else {
            preferences.SetInt(ArcherCountKey, survivors);
            if (upgrade)
                upgrade->SetCountLevel(survivors - FreeArcherCount);
        }
    });
    if (!saved && upgrade && upgrade->countData)
        upgrade->countData->Initialize();
}

ArcherBlock* ArcherAddController::GetDeadArcherBlock() {
    if (hapticController)
        hapticController->Vibrate(Utility::HapticKind::Failure);
    for (auto it = activeArcherBlocks.rbegin(); it != activeArcherBlocks.rend(); ++it) {
        ArcherBlock* block = it->Get();
        if (block && block->Live) {
            // Clearing the flag here, before the death is shown, gives two enemies that arrive
            // together different victims. FailCheck must follow it, so that taking the last archer
            // recounts to 0. The block stays in the list, where ReviveArcher looks for it.
            block->Live = false;
            FailCheck();
            return block;
        }
    }
    FailCheck();
    return nullptr;
}

void ArcherAddController::OtherDeadArcherBlock(ArcherBlock& lastDeadArcherBlock,
                                               std::int32_t deadArcherCount) {
    const engine::Vector3 victim = lastDeadArcherBlock.GetTransform().Position();
    std::int32_t killed = 0;
    for (auto it = activeArcherBlocks.rbegin();
         it != activeArcherBlocks.rend() && killed < deadArcherCount; ++it) {
        ArcherBlock* block = it->Get();
        // A victim from GetDeadArcherBlock is already not live, so it is skipped here and does not
        // use up one of the kills, although its distance is 0.
        if (!block || !block->Live)
            continue;
        if (engine::Vector3::Distance(block->GetTransform().Position(), victim) < NeighbourRadius) {
            // DeadArcher clears Live itself, so the single FailCheck after the loop sees all these
            // deaths.
            block->DeadArcher();
            ++killed;
        }
    }
    FailCheck();
}

void ArcherAddController::FailCheck() {
    const std::int32_t live = LiveCount();
    // The flag is set before the event is raised, so a listener that leads back here cannot raise
    // it twice. An empty list also counts as zero live, so this must not run before the blocks are
    // opened.
    if (!endGame && live == 0) {
        endGame = true;
        Managers::Events::EventRunner::LevelFail();
    }
    ActiveArcherCount = live;
}

void ArcherAddController::ReviveArcher() {
    if (endGame)
        return;
    if (hapticController)
        hapticController->Vibrate(Utility::HapticKind::HeavyImpact);
    for (auto it = activeArcherBlocks.rbegin(); it != activeArcherBlocks.rend(); ++it) {
        ArcherBlock* block = it->Get();
        // This picks by opening order, not by time of death: if block 4 died first and block 1
        // after it, block 4 still comes back first.
        if (block && !block->Live) {
            ++ActiveArcherCount;
            block->ReAddedArcher();
            return;
        }
    }
}

void ArcherAddController::OpenSpecificArrowParticle(const Skills& targetSkill) {
    for (auto it = activeArcherBlocks.rbegin(); it != activeArcherBlocks.rend(); ++it)
        if (ArcherBlock* block = it->Get(); block && block->Live)
            block->OpenSpecificArrowParticle(targetSkill);
}

// Dead blocks are included, unlike when opening: a victim already marked but not yet shown dead
// may still have its particle on.
void ArcherAddController::CloseSpecificArrowParticle() {
    for (const auto& block : activeArcherBlocks)
        if (block)
            block->CloseAllSpecificArrowParticle();
}

// Counted from the flags each time, because ArcherBlock also changes Live itself and a running
// total would drift.
std::int32_t ArcherAddController::LiveCount() const {
    std::int32_t live = 0;
    for (const auto& block : activeArcherBlocks)
        if (block && block->Live)
            ++live;
    return live;
}

} // namespace Kel::Bowline
