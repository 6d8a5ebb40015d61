/*
 * Works out how nested groups fade and lock an object. `EffectOn` climbs to the top of the
 * hierarchy and combines downwards, while a tree walk can call `Combine` with the parent's effect
 * already known.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/math/Mathf.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) {
    // NaN (a tween divided by a zero duration) reads as fully transparent.
    alpha_ = alpha >= 0.0f ? math::Clamp01(alpha) : 0.0f;
}

CanvasGroup::Effect CanvasGroup::Combine(const SceneObject& object, Effect parent) {
    const auto groups = object.GetComponents<CanvasGroup>();
    Effect effect = parent;
    // Resetting in a separate pass makes component order irrelevant. With a parent alpha of 0.5
    // and an own alpha of 0.8, the result is 0.4, or 0.8 when ignoring parents.
    for (const CanvasGroup* group : groups)
        if (group->Enabled() && group->ignoreParentGroups_)
            effect = Effect{};
    for (const CanvasGroup* group : groups) {
        if (!group->Enabled())
            continue;
        effect.alpha *= group->alpha_;
        effect.interactable = effect.interactable && group->interactable_;
        effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts_;
    }
    return effect;
}

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject& object) {
    const SceneObject* parent = object.Parent();
    return Combine(object, parent ? EffectOn(*parent) : Effect{});
}

} // namespace engine
