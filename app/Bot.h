#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string>

namespace engine {
class Runtime;
}
namespace Kel::Bowline {
class CardPanel;
class EnemyBase;
class GameClassesReferences;
class PlayerShotController;
} // namespace Kel::Bowline

namespace app {

/// Plays the game through the pointer, as a player's finger would: once a level shows it
/// presses to start, holds while the marker sweeps and lets go when the marker reaches the
/// enemy nearest the archers (led by how far it walks while the arrows fly) — at once when
/// that enemy already stands in the target box, where the volley homes — and taps the win
/// panel's next-level button, the fail panel's retry button or an ad's close button when one
/// shows. At a level-up it lets go of any hold and, once the cards are fully shown, takes a
/// card: a new elemental arrow before anything else, then the skill it has most levels in.
/// Before the first press of a level it buys upgrades with the buttons shown, the cheapest it
/// can afford first, until it can afford none. It only
/// looks at the game and pushes presses and releases into the runtime's pointer input; the game
/// sees them at the start of the next frame. Each level's result goes to the log as one line ("Bot:
/// level 1 won after 74.2 s").
class Bot {
public:
    /// How one level ended, in game seconds from the moment it showed to the moment it ended.
    struct LevelResult {
        int level = 0;
        bool won = false;
        double seconds = 0.0;
    };

    /// `runtime` must outlive the bot.
    explicit Bot(engine::Runtime& runtime);

    /// Looks at the game after a frame has run and queues the input for the next one.
    void AfterFrame();

    /// The result as it goes to the log.
    static std::string Describe(const LevelResult& result);

private:
    enum class Phase { WaitingForLevel, Playing, LevelOver };

    void WaitForLevel(Kel::Bowline::GameClassesReferences* level);
    void Play(Kel::Bowline::PlayerShotController& shots);
    void Aim(Kel::Bowline::PlayerShotController& shots);
    void TapTheShownPanelButton();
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
    /// `aiming`: the press is a hold over the field, not a tap on a button.
    void Press(engine::Vector2 at, bool aiming);
    void Release();
    double Now() const;

    engine::Runtime& runtime_;
    Phase phase_ = Phase::WaitingForLevel;
    /// The registry of the level last played, so that its end is not taken for a new level.
    const Kel::Bowline::GameClassesReferences* playedLevel_ = nullptr;
    /// When the current level's registry was first seen with no loader scene left.
    std::optional<double> levelSeenAt_;
    double levelShownAt_ = 0.0;
    int levelNumber_ = 0;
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
    /// The card panel last found: looked at every frame, searched for only when it is gone.
    engine::Ref<Kel::Bowline::CardPanel> cardPanel_;
    /// Frames to go before the next upgrade is bought, so that the last one has been paid.
    int upgradeTapWait_ = 0;
};

} // namespace app
