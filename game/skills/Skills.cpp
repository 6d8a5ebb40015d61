/*
 * Gives skills their common life: being taken, running a timer, and showing the cooldown on a
 * symbol. SkillActive applies the first level, stores the progress image, starts the timer and
 * then lets the subclass do its own set-up. Subclasses replace SkillTimerStart or SkillAction and
 * build on PunchSymbol, SetFill and RunFill, which all work on the stored image and do nothing
 * visible without one. Timer and tween callbacks reach the skill through a Ref, since it may be
 * gone when they run.
 */
#include "game/skills/Skills.h"

#include "core/MainManager.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/timers/TimerManager.h"
#include "engine/tweens/Easing.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Image.h"
#include "game/archery/GameClassesReferences.h"
#include "game/skills/SkillManager.h"
#include "services/PoolingManager.h"

#include <charconv>
#include <cmath>

namespace Kel::Bowline {

namespace {

constexpr float SymbolRest = 0.9f;
constexpr float SymbolPunch = 1.1f;
constexpr float PunchSeconds = 0.35f;

} // namespace

std::string Skills::Number(float value) {
    // Zero without its sign: "-0" on a card reads as a fault.
    if (value == 0.0f || std::isnan(value))
        return "0";
    // Sums of steps drift (1.2 - 0.2 - 0.6 is 0.40000004): a card shows four decimals at most,
    // in the shortest fixed notation that reads back as the same float ("1.2", not
    // "1.20000005").
    const auto rounded = static_cast<float>(std::round(static_cast<double>(value) * 1.0e4) / 1.0e4);
    // Values closer to zero than 0.00005 end up here, and rounding can leave them with a minus
    // sign.
    if (rounded == 0.0f)
        return "0";
    // The largest float takes 39 digits and a sign in fixed notation, and the rounding above rules
    // out long runs of leading zeros, so 64 characters are enough.
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed);
    return std::string(text, written.ptr);
}

float Skills::NextValue(const std::vector<float>& values, std::int32_t level) {
    if (values.empty())
        return 0.0f;
    const auto count = static_cast<std::int64_t>(values.size());
    // Wraps the level round the list, so increments repeat once it is used up: with three values,
    // level 4 reads index 1. Adding count before the second remainder keeps a negative level in
    // range, so -1 reads index 2.
    const std::int64_t index = ((static_cast<std::int64_t>(level) % count) + count) % count;
    return values[static_cast<std::size_t>(index)];
}

void Skills::OnStart() {
    if (!skillManager)
        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
            skillManager = registry->SkillManager;
    if (!PoolingManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            PoolingManager = main->PoolingManager();
}

Managers::PoolingManager* Skills::Pools() {
    // Looked up again on demand, for calls made before OnStart or when no manager was there yet.
    if (!PoolingManager)
        if (Managers::MainManager* main = Managers::MainManager::Instance())
            PoolingManager = main->PoolingManager();
    return PoolingManager.Get();
}

float Skills::CoolDownPercent() {
    if (!skillManager)
        if (GameClassesReferences* registry = GameClassesReferences::Instance.Get())
            skillManager = registry->SkillManager;
    const Bowline::SkillManager* manager = skillManager.Get();
    // Without a manager the cooldowns run at full length.
    return manager ? manager->CoolDownPercent : 0.0f;
}

void Skills::SkillActive(engine::Image* newTargetProgressImage) {
    // Comes first so that the timer starts with the values of the new level. Active is still false
    // at this point, which CoolDownSkill::SkillUpdate relies on to leave the first write to
    // SkillTimerStart.
    SkillUpdate();
    Active = true;
    // Must be stored before SkillTimerStart, whose pulse and fill look for the image here.
    TargetProgressImage = newTargetProgressImage;
    SkillTimerStart();
    if (engine::Image* image = TargetProgressImage.Get())
        if (engine::Transform* symbol = image->GetTransform().Parent())
            symbol->SetLocalScale(engine::Vector3::One() * SymbolRest);
    SpecificSkillActive();
}

std::string Skills::GetInfo1() {
    return Info1;
}

std::string Skills::GetInfo2() {
    return Info2;
}

std::string Skills::GetInfo1UpdateValue() {
    return "";
}

std::string Skills::GetInfo2UpdateValue() {
    return "";
}

void Skills::SkillTimerStart() {
    RunFill(SkillTime);
    PunchSymbol();
    // Replaces the earlier timer, so a second start does not make the action run twice per period.
    SkillTimer.Dispose();
    const engine::Ref<Skills> self = this;
    SkillTimer = engine::Runtime::Current().Timers().Every(
        SkillTime,
        [self] {
            if (Skills* skill = self.Get()) {
                skill->PunchSymbol();
                skill->RunFill(skill->SkillTime);
                skill->SkillAction();
            }
        },
        -1, &Owner());
}

// Pulses the parent of the progress image, so the symbol and its fill scale together: up to 1.1 in
// 0.35 seconds and back to the resting 0.9 in another 0.35.
void Skills::PunchSymbol() {
    engine::Image* image = TargetProgressImage.Get();
    engine::Transform* symbol = image ? image->GetTransform().Parent() : nullptr;
    if (!symbol)
        return;
    punchTween_.Kill();
    const engine::Ref<engine::Transform> target = symbol;
    const engine::Ref<Skills> self = this;
    // Tied to the skill: a level that ends mid-pulse leaves the next level's symbol alone.
    punchTween_ =
        engine::Tweens::Scale(*symbol, engine::Vector3::One() * SymbolPunch, PunchSeconds)
            .SetEase(engine::Ease::OutSine)
            .SetLink(Owner(), engine::TweenLink::EndOnDisableOrDestroy)
            .OnComplete([self, target] {
                Skills* skill = self.Get();
                // The skill and the symbol have separate lifetimes, so both are checked before the
                // way back starts.
                if (!skill || !target)
                    return;
                skill->punchTween_ =
                    engine::Tweens::Scale(*target, engine::Vector3::One() * SymbolRest,
                                          PunchSeconds)
                        .SetEase(engine::Ease::InSine)
                        .SetLink(skill->Owner(), engine::TweenLink::EndOnDisableOrDestroy);
            });
}

// Both forms do nothing by default, so a skill overrides only the kind of hit it reacts to, as
// FireArrow does for enemies.
void Skills::SkillAction(ArrowTarget& /*targetEnemyBase*/) {}

void Skills::SkillAction(engine::Vector3 /*targetPosition*/) {}

void Skills::SetFill(float amount) {
    // A fill still running would overwrite the new amount at its next step.
    fillTween_.Kill();
    if (engine::Image* image = TargetProgressImage.Get())
        image->SetFillAmount(amount);
}

void Skills::RunFill(float seconds, std::function<void()> done) {
    // Stops the previous run and starts from full. The fill then falls evenly to 0, so 6 seconds
    // into an 8 second cooldown it stands at 0.25.
    SetFill(1.0f);
    const engine::Ref<engine::Image> image = TargetProgressImage;
    const engine::Ref<Skills> self = this;
    fillTween_ = engine::Tweens::To([image] { return image ? image->FillAmount() : 0.0f; },
                                    [image](float fill) {
                                        if (image)
                                            image->SetFillAmount(fill);
                                    },
                                    0.0f, seconds)
                     .SetEase(engine::Ease::Linear)
                     .SetLink(Owner(), engine::TweenLink::EndOnDisableOrDestroy)
                     .OnComplete([self, done = std::move(done)] {
                         // The callback is optional: ReviveArchers passes none and keeps its own
                         // timer, while ElementalArrowSkill uses it to become ready.
                         if (self && done)
                             done();
                     });
}

} // namespace Kel::Bowline
