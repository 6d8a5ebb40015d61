#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kel::Managers::Events {
class EventArgs;
}
namespace Kel::Utility {
class HapticController;
}

namespace Kel::Bowline {

class ArcherBlock;
class Skills;
class PlayerShotController;

/// Owns the level's archer blocks: opens them from the stored "ArcherCount", hands victims to
/// the enemies that reach the archers, kills neighbours caught in the same attack, revives,
/// shows the element particle while a skill arrow is aimed, and raises LevelFail when the last
/// archer is taken.
class ArcherAddController : public engine::Component {
public:
    /// Live archers as last counted.
    std::int32_t ActiveArcherCount = 0;
    /// Archers the player owns at least.
    std::int32_t defaultArcherCount = 3;
    /// Every block of the level, in opening order.
    std::vector<engine::Ref<ArcherBlock>> archerBlocks;
    /// The opened blocks, in opening order.
    std::vector<engine::Ref<ArcherBlock>> activeArcherBlocks;
    /// Number of opened blocks.
    std::int32_t archerCount = 0;
    /// Taken from the registry when the archers are set up.
    engine::Ref<PlayerShotController> playerShotController;
    /// The level has been lost: no more failure or revive.
    bool endGame = false;
    /// Taken on the first frame.
    engine::Ref<Utility::HapticController> hapticController;

    /// Subscribes LevelSuccess and LevelFail, dropped again at the level's end.
    void RegisterArcherAddController();
    /// The survivors become the player's archers (ArcherSet).
    void LevelSuccess(const Managers::Events::EventArgs* args);
    /// Nothing to do: the failure was raised here.
    void LevelFail(const Managers::Events::EventArgs* args);
    /// Opens the first "ArcherCount" blocks (at least defaultArcherCount) and stores the count.
    void SetArcher();
    /// Opens one more block, if any is closed, and stores the count.
    void AddArcher();
    /// Stores the count that AddArcher will reach (nothing when every block is open), so that
    /// it can be saved together with the level that pays for the archer.
    void SaveAddedArcher() const;
    /// The victim of an enemy that reached the archers: the most recently opened live block,
    /// marked dead at once (its death is shown when the enemy lands). Null when none is live.
    ArcherBlock* GetDeadArcherBlock();
    /// Kills up to `deadArcherCount` more live blocks within 3.2 units of the victim.
    void OtherDeadArcherBlock(ArcherBlock& lastDeadArcherBlock, std::int32_t deadArcherCount);
    /// Brings the most recently opened dead archer back, unless the level is lost.
    void ReviveArcher();
    /// Shows the skill's particle on every live archer.
    void OpenSpecificArrowParticle(const Skills& targetSkill);
    /// Hides the element particles on every opened archer.
    void CloseSpecificArrowParticle();
    /// Stores the survivors of a won level as the player's archers.
    void ArcherSet();
    /// Raises LevelFail once when no opened block is live; recounts ActiveArcherCount.
    void FailCheck();

protected:
    void OnStart() override;

private:
    /// Opens block `index`, adds it to the volley and to activeArcherBlocks.
    void OpenBlock(std::size_t index);
    std::int32_t LiveCount() const;
};

} // namespace Kel::Bowline
