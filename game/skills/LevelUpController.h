#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <cstdint>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Bowline {

class LevelInfoPanel;
class SkillManager;

/// The player's level inside one level: keeps the experience of paid kills, raises the
/// player level at each threshold and drives the level widget of the level information
/// panel ("Level N", its bar and a short pulse). One per level scene, so experience and
/// player level start afresh in every level.
class LevelUpController : public engine::Component {
public:
    /// Total experience at which the next level-up happens (authored).
    float targetExp = 2.0f;
    /// Constant part of each threshold step (authored).
    float consNumber = 5.0f;
    /// The current player level; 1 once the component has started.
    std::int32_t levelCounter = 0;
    /// Experience collected in this level so far; never reset within the level.
    float currentExp = 0.0f;
    engine::Ref<engine::Image> levelProgressImage;
    engine::Ref<engine::Text> levelText;
    engine::Ref<Bowline::LevelInfoPanel> levelInfoPanel;
    /// The running bar animation.
    engine::Tween progressTween;
    /// The level widget, pulsed on level start and level-up.
    engine::Ref<engine::Transform> levelParent;
    /// From the game class registry when the component starts.
    engine::Ref<Bowline::SkillManager> skillManager;
    /// currentExp at the last level-up: the bar's zero point.
    float lastXp = 0.0f;

    /// "Level " followed by the number.
    static std::string LevelTitle(std::int32_t level);

    /// Subscribes LevelStart to LevelStart2 until the level ends.
    void RegisterLevelUpController();
    /// Shows the level widget and pulses it.
    void LevelStart(const Managers::Events::EventArgs* args);
    /// Adds the experience of one paid kill; at most one level-up per call.
    void ExpAdded(float expCount);

    /// Takes the widget from the level information panel, empties the bar, level 1.
    void GetProgress();
    /// Moves the threshold on, counts the level up, pulses the widget and asks the skill
    /// manager for the card choice.
    void LevelUp();
    /// Animates the bar to the progress since the last level-up, over 0.1 s.
    void SetProgress();

protected:
    void OnStart() override;

private:
    void Pulse();
};

} // namespace Kel::Bowline
