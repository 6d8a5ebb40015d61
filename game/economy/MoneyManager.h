#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine

namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

class MoneyExplosionManager;
class MoveCollectable;

/// Shows the "+N$" label of a money reward and pays the reward into currency 0 when the
/// label has popped. Labels and collectables are fixed rings of scene objects, reused in turn.
/// Held by the main manager as its money manager.
class MoneyManager : public engine::Component {
public:
    /// The explosion component (set in the scene).
    engine::Ref<Kel::Bowline::MoneyExplosionManager> MoneyExplosionManager;
    /// The on-screen point collectables fly to: the money counter (set in the scene).
    engine::Ref<engine::Transform> targetTransform;
    /// The ring of collectables (set in the scene; at least one).
    std::vector<engine::Ref<MoveCollectable>> moveCollectables;
    /// The ring of amount labels (set in the scene; at least one).
    std::vector<engine::Ref<engine::Text>> dollarTexts;
    /// The labels' rect transforms, in the order of dollarTexts; built on start.
    std::vector<engine::Ref<engine::RectTransform>> dollarTextRectTransforms;
    engine::Ref<Managers::PoolingManager> poolingManager;
    /// Next collectable to use; only grows.
    std::int32_t targetMoveCollectableCounter = 0;
    /// Next label to use; only grows.
    std::int32_t dollarOpenTextCounter = 0;

    /// The scale a label pops to.
    static constexpr float ShownLabelScale = 0.37f;

    /// The label text of an amount: "+" amount "$", no spaces ("+15$").
    static std::string DollarText(std::int32_t appendValue);

    /// Shows the next label for `appendValue` near the world point (on screen through the
    /// main camera); after `delayAppend` seconds it pops over 0.5 s, and when the pop ends
    /// the amount is paid into currency 0 (exactly once) and the label hides.
    void DollarTextOpen(engine::Vector3 targetPosition, float delayAppend,
                        std::int32_t appendValue);
    /// Sends the next collectable from the screen point of the world point to the counter;
    /// it pays on arrival. When that collectable is still in flight, pays at once instead.
    void DollarMoveToCurrenyPanel(engine::Vector3 targetPosition, float delayAppend,
                                  std::int32_t appendValue);
    /// Builds dollarTextRectTransforms from dollarTexts.
    void GetDollarTaxtRectTransform();

protected:
    void OnStart() override;

private:
    /// Moves a label just placed up above any label still showing where it would land, so
    /// that the labels of many kills at once stay readable.
    void KeepClearOfShownLabels(std::size_t index);

    // Which reward last took each label: only that reward may hide it.
    std::vector<std::uint64_t> labelOwners;
    std::vector<engine::Tween> labelHideTweens;
    std::uint64_t rewardsShown = 0;
};

} // namespace Kel::Bowline
