/*
 * Pays money rewards into currency 0, either when a label has popped or through a collectable that
 * flies to the counter. Each request takes the next entry of its ring, and a request that cannot
 * be shown is paid at once instead of being dropped. Labels may be reused while they still show,
 * so every reward gets a number and labelOwners records who took a label last. The three label
 * lists built from dollarTexts run parallel to it and share its indices.
 */
#include "game/economy/MoneyManager.h"

#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/economy/CanvasPoint.h"
#include "game/economy/MoveCollectable.h"
#include "services/PoolingManager.h"

#include <cmath>
#include <optional>

namespace Kel::Bowline {

namespace {

// Going through the unsigned type keeps the index in range even for a negative counter: with 4
// entries, 5 gives 1 and -1 gives 3. The size must not be zero, and both callers turn an empty
// ring away first.
std::size_t RingIndex(std::int32_t counter, std::size_t size) {
    return static_cast<std::size_t>(static_cast<std::uint32_t>(counter)) % size;
}

// The window pixel of a world point through the main camera; nothing (logged) without one.
std::optional<engine::Vector2> ScreenPointOf(engine::Vector3 world, const char* operation) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error(std::string("MoneyManager.") + operation +
                           ": there is no camera to place it on the screen.");
        return std::nullopt;
    }
    const engine::Vector3 screen = camera->WorldToWindow(world, engine::Screen::PlayArea());
    return engine::Vector2{screen.x, screen.y};
}

void Earn(std::int32_t amount) {
    Managers::Events::EventRunner::EarnCurrency(0, amount, false);
}

} // namespace

std::string MoneyManager::DollarText(std::int32_t appendValue) {
    return "+" + std::to_string(appendValue) + "$";
}

void MoneyManager::OnStart() {
    poolingManager = Managers::MainManager::Instance()->PoolingManager();
    GetDollarTaxtRectTransform();
}

// Rebuilds the parallel lists together, so their sizes agree. A label without a rect transform
// keeps an empty entry to hold its place. Owner 0 means no reward, since numbering starts at 1.
void MoneyManager::GetDollarTaxtRectTransform() {
    dollarTextRectTransforms.clear();
    for (const engine::Ref<engine::Text>& text : dollarTexts)
        dollarTextRectTransforms.push_back(
            text ? text->Owner().GetComponent<engine::RectTransform>() : nullptr);
    labelOwners.assign(dollarTexts.size(), 0);
    labelHideTweens.assign(dollarTexts.size(), engine::Tween());
}

void MoneyManager::DollarTextOpen(engine::Vector3 targetPosition, float delayAppend,
                                  std::int32_t appendValue) {
    if (dollarTexts.empty()) {
        engine::Log::Error("MoneyManager.DollarTextOpen: there are no labels; " +
                           DollarText(appendValue) + " is paid without one.");
        Earn(appendValue);
        return;
    }
    // Covers a call before OnStart and a label list whose length has changed; the index below
    // would otherwise run past the parallel lists.
    if (labelOwners.size() != dollarTexts.size())
        GetDollarTaxtRectTransform();
    const std::size_t index = RingIndex(dollarOpenTextCounter, dollarTexts.size());
    ++dollarOpenTextCounter;
    engine::Text* text = dollarTexts[index].Get();
    if (!text) {
        engine::Log::Error("MoneyManager.DollarTextOpen: label " + std::to_string(index) +
                           " is gone; " + DollarText(appendValue) + " is paid without it.");
        Earn(appendValue);
        return;
    }
    const std::uint64_t reward = ++rewardsShown;
    labelOwners[index] = reward;
    // An earlier reward's hide would take this reward's label away.
    labelHideTweens[index].Kill();

    text->SetString(DollarText(appendValue));
    engine::Transform& label = text->GetTransform();
    // Scaled to zero before it is switched on, so the label does not flash at its old size ahead
    // of the pop.
    label.SetLocalScale(engine::Vector3::Zero());
    text->Owner().SetActive(true);

    engine::Random& random = engine::Random::Shared();
    const float up = random.Range(-0.1f, 0.7f);
    const float right = random.Range(-0.6f, 0.6f);
    const engine::Vector3 near =
        targetPosition + engine::Vector3::Up() * up + engine::Vector3::Right() * right;
    engine::RectTransform* rect = dollarTextRectTransforms[index].Get();
    // Without a camera or a rect transform the label pops where it last stood, and the reward is
    // still paid.
    if (const auto pixel = ScreenPointOf(near, "DollarTextOpen"); pixel && rect) {
        PlaceAtCanvasPoint(*rect, ScreenToCanvasPoint(*rect, *pixel));
        KeepClearOfShownLabels(index);
    }

    // A label reused while it still shows keeps this pop: each reward pays by its own.
    engine::Ref<engine::Text> shown = text;
    engine::Ref<MoneyManager> self = this;
    engine::Tweens::Scale(label, ShownLabelScale, 0.5f)
        .SetDelay(delayAppend)
        .SetEase(engine::Ease::OutBack, 5.0f)
        .OnComplete([self, shown, index, reward, appendValue] {
            // Paid ahead of the checks, so a reward whose label was taken over, or whose manager
            // is gone, still gets its money.
            Earn(appendValue);
            // With three labels, rewards 1 and 4 both use label 0. When the pop of reward 1 ends
            // it finds owner 4 and leaves the label showing.
            if (!self || !shown || self->labelOwners[index] != reward)
                return;
            // Kept so that the next reward to take this label can stop the hide.
            self->labelHideTweens[index] = engine::Tweens::Scale(shown->GetTransform(), 0.0f, 0.3f)
                                               .SetDelay(0.1f)
                                               .SetEase(engine::Ease::InSine)
                                               .OnComplete([shown] {
                                                   if (shown)
                                                       shown->Owner().SetActive(false);
                                               });
        });
}

void MoneyManager::KeepClearOfShownLabels(std::size_t index) {
    engine::RectTransform* rect = dollarTextRectTransforms[index].Get();
    if (!rect)
        return;
    // The label is at scale zero at this moment, so its size is worked out for the scale it will
    // pop to: 200 by 100 becomes 74 by 37.
    const engine::Vector2 size = rect->Size() * ShownLabelScale;
    engine::Vector2 point = CanvasPointOf(*rect);
    // Each step clears one label; a pile of them is climbed one by one.
    for (std::size_t step = 0; step < dollarTexts.size(); ++step) {
        // A move can bring the label onto one already checked in this pass, so passes repeat until
        // one finds nothing in the way. The limit on passes ends the search in any case.
        bool clear = true;
        for (std::size_t other = 0; other < dollarTextRectTransforms.size(); ++other) {
            const engine::RectTransform* shown = dollarTextRectTransforms[other].Get();
            // The label being placed is already active and would otherwise collide with itself.
            if (other == index || !shown || !shown->Owner().ActiveSelf())
                continue;
            const engine::Vector2 at = CanvasPointOf(*shown);
            // The comparison is strict, so labels that just touch count as clear. With a height of
            // 37, a label at 110 over one at 100 moves to 137. An overlap always moves it up,
            // never down.
            if (std::fabs(at.x - point.x) < size.x && std::fabs(at.y - point.y) < size.y) {
                point.y = at.y + size.y;
                clear = false;
            }
        }
        if (clear)
            break;
    }
    PlaceAtCanvasPoint(*rect, point);
}

void MoneyManager::DollarMoveToCurrenyPanel(engine::Vector3 targetPosition, float delayAppend,
                                            std::int32_t appendValue) {
    const std::optional<engine::Vector2> pixel =
        ScreenPointOf(targetPosition, "DollarMoveToCurrenyPanel");
    if (moveCollectables.empty() || !targetTransform || !pixel) {
        // A missing camera has already been logged by ScreenPointOf.
        if (moveCollectables.empty() || !targetTransform)
            engine::Log::Error("MoneyManager.DollarMoveToCurrenyPanel: no collectables or no "
                               "counter to fly to; " +
                               DollarText(appendValue) + " is paid at once.");
        Earn(appendValue);
        return;
    }
    const std::size_t index = RingIndex(targetMoveCollectableCounter, moveCollectables.size());
    // Advanced even when the collectable turns out to be busy, so the next reward tries another
    // one.
    ++targetMoveCollectableCounter;
    MoveCollectable* collectable = moveCollectables[index].Get();
    // Still in flight (or gone): the money never waits for a free collectable.
    if (!collectable || collectable->Owner().ActiveSelf()) {
        Earn(appendValue);
        return;
    }
    if (auto* rect = collectable->Owner().GetComponent<engine::RectTransform>())
        PlaceAtCanvasPoint(*rect, ScreenToCanvasPoint(*rect, *pixel));
    collectable->GetTransform().SetLocalScale(engine::Vector3::Zero());
    collectable->Owner().SetActive(true);
    // From here the collectable owns the payment; paying here as well would count the reward
    // twice.
    collectable->MoveToTarget(*targetTransform, delayAppend, appendValue);
}

} // namespace Kel::Bowline
