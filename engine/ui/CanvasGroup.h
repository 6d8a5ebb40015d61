#pragma once

#include "engine/scene/Component.h"

namespace engine {

class SceneObject;

/// Fades and locks a whole UI subtree at once (a panel fading in, a menu that must not be
/// pressed while it hides). Groups nest: alphas multiply and the switches AND together down
/// the hierarchy, until a group that ignores the groups above it. A disabled group counts as
/// absent.
class CanvasGroup final : public Component {
public:
    /// What the groups on an object and above it add up to.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    /// 0..1 (clamped); multiplies the colour alpha of everything below.
    float Alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    /// False: widgets below still block the pointer but do not react to it.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// False: the pointer passes through everything below as if it were not there.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    /// True: the groups above this one have no effect on its subtree.
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    /// The effect on an object, given the effect on its parent (for walks down a tree).
    static Effect Combine(const SceneObject& object, Effect parent);
    /// The effect on an object from every group on it and above it.
    static Effect EffectOn(const SceneObject& object);
    static float EffectiveAlpha(const SceneObject& object) { return EffectOn(object).alpha; }
    static bool EffectiveInteractable(const SceneObject& object) {
        return EffectOn(object).interactable;
    }
    static bool EffectiveBlocksRaycasts(const SceneObject& object) {
        return EffectOn(object).blocksRaycasts;
    }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

} // namespace engine
