/*
 * Runs the choice between two skills. CardPanelCall fills both cards and opens the panel; a press
 * leads to Select, which closes the panel and then hands the skill to the level's SkillManager.
 * cardSelectOpen lets one press through per opening. The value alpha ties the opacity of both
 * panels to the game's time scale, and it outlasts a stopped fade, so that the next one can go on
 * from there.
 */
#include "game/skills/CardPanel.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/archery/GameClassesReferences.h"
#include "game/skills/SkillCard.h"
#include "game/skills/SkillManager.h"
#include "game/skills/Skills.h"

#include <cmath>
#include <string>

namespace Kel::Bowline {

namespace {

constexpr float FadeSeconds = 0.3f;
constexpr float PressSeconds = 0.1f;
constexpr float CardRest = 0.85f;

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* label = text.Get())
        label->SetString(value);
}

void SetTimeScale(float scale) {
    engine::Runtime::Current().GetTime().SetTimeScale(scale);
}

} // namespace

void CardPanel::OnStart() {
    if (!canvasGroup)
        canvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    // A choice may have been opened before this component started; shutting the group then would
    // leave cards that cannot be pressed.
    if (!cardSelectOpen)
        SetGroup(false);
}

// Looks the group up on demand, since a choice can be called for before OnStart has run.
engine::CanvasGroup* CardPanel::Group() {
    if (!canvasGroup)
        canvasGroup = Owner().GetComponent<engine::CanvasGroup>();
    return canvasGroup.Get();
}

// Switches input only; what can be seen is up to Fade.
void CardPanel::SetGroup(bool open) {
    if (engine::CanvasGroup* group = Group()) {
        group->SetInteractable(open);
        group->SetBlocksRaycasts(open);
    }
}

void CardPanel::CardPanelCall(Skills& leftSkill, Skills& rightSkill) {
    SetLeftCard(leftSkill);
    SetRightCard(rightSkill);
    CardPanelOpen();
}

void CardPanel::SetLeftCard(Skills& targetSkill) {
    SetCard(leftSkillCard.Get(), targetSkill);
}

void CardPanel::SetRightCard(Skills& targetSkill) {
    SetCard(rightSkillCard.Get(), targetSkill);
}

void CardPanel::SetCard(SkillCard* card, Skills& targetSkill) {
    // A missing card is logged and left out, and the panel still opens with the other one.
    if (!card) {
        engine::Log::Error("CardPanel: a card of the choice is missing");
        return;
    }
    card->TargetSkill = &targetSkill;
    // Shows the level the pick would bring: a skill at SkillLevel 2 reads 3.
    SetText(card->SkillLevelText, std::to_string(targetSkill.SkillLevel + 1));
    SetText(card->SkillName, targetSkill.Name);
    SetText(card->GeneralInfo, targetSkill.GeneralInfo);
    SetText(card->SkillInfo1, targetSkill.GetInfo1());
    SetText(card->SkillInfo1UpdateValue, targetSkill.GetInfo1UpdateValue());
    SetText(card->SkillInfo2, targetSkill.GetInfo2());
    SetText(card->SkillInfo2UpdateValue, targetSkill.GetInfo2UpdateValue());
    if (engine::Image* image = card->CardImage.Get())
        image->SetSprite(targetSkill.TargetCardSprite);
}

void CardPanel::CardPanelOpen() {
    // Presses count from the first moment of the fade-in, before the cards are fully visible.
    cardSelectOpen = true;
    SetGroup(true);
    // A choice that follows a pick at once fades back in from where the fade-out got to,
    // so the cards do not blink and time does not jump.
    if (!fadeTween_.IsActive())
        alpha = 0.0f;
    Fade(1.0f, true);
}

void CardPanel::LeftCardSelect() {
    Select(leftSkillCard.Get());
}

void CardPanel::RightCardSelect() {
    Select(rightSkillCard.Get());
}

void CardPanel::Select(SkillCard* card) {
    // CardSelect clears the flag, so a second press during the fade-out, on either card, does
    // nothing.
    if (!cardSelectOpen)
        return;
    if (card) {
        const engine::Ref<engine::Transform> face = &card->GetTransform();
        // The card grows to full size and settles back at 0.85. Both steps need real time, because
        // the open choice brings game time to a stop.
        engine::Tweens::Scale(card->GetTransform(), engine::Vector3::One(), PressSeconds)
            .SetEase(engine::Ease::OutSine)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .OnComplete([face] {
                if (face)
                    engine::Tweens::Scale(*face, engine::Vector3::One() * CardRest, PressSeconds)
                        .SetEase(engine::Ease::InSine)
                        .SetUpdate(engine::TweenUpdate::RealTime);
            });
    }
    // Closing comes before the skill is activated. If the activation calls for another choice at
    // once, that opening has to come last, or this call would shut it again.
    CardSelect();
    // Taken at the press, while time still stands still. A skill whose level has gone is
    // no pick, but the panel still closes so that time runs again.
    Skills* skill = card ? card->TargetSkill.Get() : nullptr;
    GameClassesReferences* registry = GameClassesReferences::Instance.Get();
    SkillManager* manager = registry ? registry->SkillManager.Get() : nullptr;
    if (skill && manager)
        manager->SkillActive(*skill);
    else
        engine::Log::Error("CardPanel: the card's skill or the level's skill manager is gone");
}

void CardPanel::CardSelect() {
    cardSelectOpen = false;
    SetGroup(false);
    // With no fade running the panel is fully shown, so the way out starts at 1; a press during
    // the fade-in starts from the value reached so far.
    if (!fadeTween_.IsActive())
        alpha = 1.0f;
    Fade(0.0f, false);
}

void CardPanel::Fade(float to, bool opening) {
    fadeTween_.Kill();
    const engine::Ref<CardPanel> self = this;
    // The duration shrinks with the way left, which keeps the speed even: from 0 to 1 takes 0.3 s,
    // from 0.6 to 0 takes 0.18 s.
    fadeTween_ = engine::Tweens::Float(alpha, to, FadeSeconds * std::abs(to - alpha),
                                       [self, opening](float value) {
                                           CardPanel* panel = self.Get();
                                           // This tween is not linked to an object, so the
                                           // callback itself checks that the panel still exists.
                                           if (!panel)
                                               return;
                                           panel->alpha = value;
                                           engine::CanvasGroup* game =
                                               panel->gamePanelCanvasGroup.Get();
                                           engine::CanvasGroup* own = panel->Group();
                                           if (opening && game)
                                               game->SetAlpha(1.0f - value);
                                           if (own)
                                               own->SetAlpha(value);
                                           // Time runs against the panel: at an alpha of 0.25 the
                                           // game goes at 0.75 of its speed, and at 1 it stands
                                           // still. The fade-out has to reach 0 for time to be
                                           // back at full speed.
                                           SetTimeScale(1.0f - value);
                                           if (!opening && game)
                                               game->SetAlpha(1.0f - value);
                                       })
                     .SetUpdate(engine::TweenUpdate::RealTime);
}

} // namespace Kel::Bowline
