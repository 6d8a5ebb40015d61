#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/tweens/Tween.h"
#include "game/archery/ArcherBlockArea.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Transform;
class VertexAnimator;
} // namespace engine

namespace Kel::Bowline {

class Skills;

/// One platform tile with its archer. Opened by the archer controller; on death the archer
/// greys out and shrinks and the tile's pieces are blown apart, and a revive puts it all back.
class ArcherBlock : public engine::Component {
public:
    /// The archer is alive (cleared at once when an enemy picks it as its victim).
    bool Live = false;
    engine::Ref<engine::VertexAnimator> ArcherAnimator;
    /// The row.
    Kel::Bowline::ArcherBlockArea ArcherBlockArea = Kel::Bowline::ArcherBlockArea::Front;
    /// Where this archer's arrows start.
    engine::Ref<engine::Transform> ShotStartPosition;
    engine::Ref<engine::MeshRenderer> characterMeshRenderer;
    /// The archer's normal and dead looks.
    std::shared_ptr<engine::Material> orjMaterial;
    std::shared_ptr<engine::Material> grayMaterial;
    /// The pieces of the tile, kinematic at rest, blown apart on death.
    std::vector<engine::Ref<engine::Rigidbody>> platformParts;
    /// The object that pops when the block opens.
    engine::Ref<engine::Transform> openObjectParent;
    /// The pieces' rest poses, one per piece, recorded before play by GetPlatformPartInfos.
    std::vector<engine::Vector3> platformPartLocalPositionInfo;
    std::vector<engine::Quaternion> platformPartLocalRotationInfo;
    /// Element effects shown on the archer while a skill arrow is aimed.
    engine::Ref<engine::ParticleSystem> bombArrowParticle;
    engine::Ref<engine::ParticleSystem> fireArrowParticle;
    engine::Ref<engine::ParticleSystem> lightningArrowParticle;
    /// The archer's scale tween.
    engine::Tween deadScaleTween;
    /// The pieces' scale tweens, one per piece; made at the first death.
    std::vector<engine::Tween> platformScaleTweens;
    /// platformScaleTweens exists.
    bool tweenInit = false;

    /// The archer comes alive; the open object pops to 1.1 and back over 0.7 s.
    void OpenArcherBlock();
    /// The archer dies: out of the volley, "Die", grey, shrinks after 0.6 s; the pieces fly
    /// from an explosion and shrink after 1 s, then come to rest again.
    void DeadArcher();
    /// The archer comes back: normal look, "ArcherStrecth", pieces back at their rest poses,
    /// back in the volley.
    void ReAddedArcher();
    /// Shows only the particle of the skill's kind (none for another kind).
    void OpenSpecificArrowParticle(const Skills& targetSkill);
    void CloseAllSpecificArrowParticle();
    /// Records every piece's current local position and rotation as its rest pose.
    void GetPlatformPartInfos();
    /// Kills every running tween of the pieces, then the archer's. A killed shrink does not
    /// make its piece kinematic.
    void TweenKill();

private:
    void HideParticles();
    void SetArcherMaterial(const std::shared_ptr<engine::Material>& material);
};

} // namespace Kel::Bowline
