#pragma once

#include "app/BotSkill.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Runtime;
}
namespace Kel::Bowline {
class EnemyBase;
class GameClassesReferences;
class PlayerShotController;
} // namespace Kel::Bowline
namespace Kel::GameMechanics::IncrementalIdle {
class UpgradeItemData;
}
namespace Kel::Managers::Events {
class EventArgs;
class EventManager;
} // namespace Kel::Managers::Events

namespace app {

/// Plays the game through the pointer, as a player's finger would: once a level shows it
/// presses to start, holds while the marker sweeps and lets go when the marker reaches the
/// enemy nearest the archers (led by how far it walks while the arrows fly) — at once when
/// that enemy already stands in the target box, where the volley homes — and taps the win
/// panel's next-level button, the fail panel's retry button or an ad's close button when one
/// shows. Its skill (BotSkill) delays every release and every new press by a reaction time and
/// moves the depth it aims at by an error, both drawn from its own generator, seeded from the
/// run's seed, so a seed repeats a run. At a level-up it lets go of any hold and, once the
/// cards are fully shown, takes a card: a new elemental arrow before anything else, then the
/// skill it has most levels in. Before the first press of a level it buys upgrades with the
/// buttons shown, the cheapest it can afford first, until it can afford none; it keeps no
/// reserve. It only looks at the game and pushes presses and releases into the runtime's
/// pointer input; the game sees them at the start of the next frame. Each level's result goes
/// to the log as one line ("Bot: level 1 won after 74.2 s") and, with what the attempt took
/// and cost, to the result listener.
class Bot {
public:
    /// How one attempt at a level ended, in game seconds from the moment it showed to the
    /// moment it ended, with what happened on the way.
    struct LevelResult {
        int level = 0;
        /// 1 for the first try at a level, 2 for the first retry after losing it, ...
        int attempt = 1;
        bool won = false;
        double seconds = 0.0;
        /// The level's scene, as the level manager picked it ("Level 3").
        std::string scene;
        /// Enemies in all the level's waves, and those killed by arrows and skills (an enemy
        /// that dies taking an archer is no kill).
        int enemies = 0;
        int kills = 0;
        /// Archers taken by enemies (a revived one taken again counts again).
        int archersLost = 0;
        /// Money held when the last attempt ended, earned and spent since, and held at this
        /// attempt's end. Upgrades bought before the attempt are spent in it.
        std::int64_t moneyBefore = 0;
        std::int64_t moneyEarned = 0;
        std::int64_t moneySpent = 0;
        std::int64_t moneyAfter = 0;
        /// Cards taken, by skill name, and upgrades bought, by upgrade name, in order.
        std::vector<std::string> skills;
        std::vector<std::string> upgrades;
    };
    using ResultListener = std::function<void(const LevelResult&)>;

    /// `runtime` must outlive the bot. `seed` seeds the bot's own generator (the game's
    /// generator is left alone).
    explicit Bot(engine::Runtime& runtime, BotSkill skill = BotSkill::Steady(),
                 std::uint64_t seed = 0);
    ~Bot();
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    /// Looks at the game after a frame has run and queues the input for the next one.
    void AfterFrame();
    /// Called with every result as it is logged, while the win or fail panel is up and before
    /// the bot taps it.
    void OnResult(ResultListener listener) { listener_ = std::move(listener); }
    const BotSkill& Skill() const { return skill_; }

    /// The result as it goes to the log.
    static std::string Describe(const LevelResult& result);

    /// Money earned or spent (bus callbacks; public for the bus).
    void MoneyEarned(const Kel::Managers::Events::EventArgs* args);
    void MoneySpent(const Kel::Managers::Events::EventArgs* args);

private:
    enum class Phase { WaitingForLevel, Playing, LevelOver };

    void WaitForLevel(Kel::Bowline::GameClassesReferences* level);
    void StartLevel(Kel::Bowline::GameClassesReferences& level);
    void Play(Kel::Bowline::PlayerShotController& shots);
    void Aim(Kel::Bowline::PlayerShotController& shots);
    /// Lets go after the reaction time that starts when this is first asked.
    void ReleaseAfterReaction();
    void TapTheShownPanelButton();
    void Report(bool won);
    /// The live enemy nearest the archers, or nullptr when none is on the field.
    Kel::Bowline::EnemyBase* MostDangerousEnemy() const;
    /// The depth to let go at so that the volley comes down where `enemy` will be.
    float AimDepth(const Kel::Bowline::PlayerShotController& shots,
                   const Kel::Bowline::EnemyBase& enemy) const;
    /// The close button of a full-screen ad, tapped once it shows; true while an ad is up.
    bool TapTheAdCloseButton();
    /// A card of the level-up choice, tapped once the cards are fully shown; true while the
    /// choice is open.
    bool TapAnOfferedCard();
    /// Taps the cheapest upgrade button it can afford while the buttons show; true while it is
    /// still shopping.
    bool BuyAnUpgrade();
    /// Notes the upgrade last tapped if its level went up.
    void NoteUpgradeBought();
    /// Counts the archers that fell since the last look.
    void CountFallenArchers(Kel::Bowline::GameClassesReferences& level);
    /// Listens to the money on the bus once there is one.
    void ListenToMoney();
    std::int64_t Money() const;
    double Reaction();
    /// `aiming`: the press is a hold over the field, not a tap on a button.
    void Press(engine::Vector2 at, bool aiming);
    void Release();
    double Now() const;

    engine::Runtime& runtime_;
    BotSkill skill_;
    engine::Random random_;
    ResultListener listener_;
    Phase phase_ = Phase::WaitingForLevel;
    /// The registry of the level last played, so that its end is not taken for a new level.
    const Kel::Bowline::GameClassesReferences* playedLevel_ = nullptr;
    /// When the current level's registry was first seen with no loader scene left.
    std::optional<double> levelSeenAt_;
    double levelShownAt_ = 0.0;
    std::optional<double> levelEndedAt_;
    bool reported_ = false;
    bool holding_ = false;
    double pressedAt_ = 0.0;
    std::optional<engine::Vector2> fingerAt_;
    double lastTapAt_ = 0.0;
    /// Frames to go before an ad's close button is tapped again.
    int adTapWait_ = 0;
    bool tapped_ = false;
    /// Frames to go before a card is tapped again: the choice stops the game's clock, and a
    /// second level-up may open the next choice as soon as the first is taken.
    int cardTapWait_ = 0;
    /// Frames to go before the next upgrade is bought, so that the last one has been paid.
    int upgradeTapWait_ = 0;
    /// The upgrade last tapped and its level then, until it is seen bought (or not).
    std::weak_ptr<Kel::GameMechanics::IncrementalIdle::UpgradeItemData> tappedUpgrade_;
    int tappedUpgradeLevel_ = 0;
    /// When the reaction to the moment to let go ends, once that moment has been seen.
    std::optional<double> releaseAt_;
    /// No new press before this game time: the reaction after the last volley.
    double nextPressAt_ = 0.0;
    /// How far this hold's aim strays, world units along the field.
    float aimOffset_ = 0.0f;
    /// The bus the money is heard on; null until the game has created it.
    Kel::Managers::Events::EventManager* bus_ = nullptr;
    /// The attempt being played and what it has taken and cost so far.
    LevelResult current_;
    /// The last result, to number the next attempt.
    std::optional<LevelResult> last_;
    std::int64_t moneyAtLastResult_ = 0;
    /// Whether each archer block was live at the last look, by block.
    std::map<const void*, bool> archerLive_;
};

} // namespace app
