#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

namespace engine {
class CanvasGroup;
}

namespace Kel::Bowline {

class SkillCard;
class Skills;

/// The level-up choice over the game: two skill cards fade in while the game's time runs
/// down to a stop and the in-game panel fades out; the first card pressed is taken, the
/// panel fades out and time runs again. The fades run on real time. Run-long, on the menu.
class CardPanel : public engine::Component {
public:
    engine::Ref<SkillCard> leftSkillCard;
    engine::Ref<SkillCard> rightSkillCard;
    /// The in-game panel, faded out while the cards show.
    engine::Ref<engine::CanvasGroup> gamePanelCanvasGroup;
    /// From the start of the fade-in until a card is pressed.
    bool cardSelectOpen = false;
    /// The panel's own group, taken when the component starts.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    /// The fade: 0 hidden, 1 shown.
    float alpha = 0.0f;

    /// Shows the choice: `leftSkill` on the left card, `rightSkill` on the right.
    void CardPanelCall(Skills& leftSkill, Skills& rightSkill);
    /// Bound to a press on the left card: takes its skill, once per opening.
    void LeftCardSelect();
    /// Bound to a press on the right card.
    void RightCardSelect();

    void SetLeftCard(Skills& targetSkill);
    void SetRightCard(Skills& targetSkill);
    void CardPanelOpen();
    void CardSelect();

    /// The running fade, if any.
    const engine::Tween& FadeTween() const { return fadeTween_; }

protected:
    void OnStart() override;

private:
    engine::CanvasGroup* Group();
    void SetCard(SkillCard* card, Skills& targetSkill);
    void Select(SkillCard* card);
    void SetGroup(bool open);
    void Fade(float to, bool opening);

    engine::Tween fadeTween_;
};

} // namespace Kel::Bowline
