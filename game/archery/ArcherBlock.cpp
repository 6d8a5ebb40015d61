/*
 * Plays the opening, death and revival of one archer and its tile, using tweens for scale and
 * physics for the flying pieces. Death and revival undo each other and share the same tween slots,
 * one per piece and one for the archer. They also take the block out of the shot controller's
 * volley and put it back. The rest poses have to be recorded while the pieces are still in place,
 * because a revival restores them from there.
 */
#include "game/archery/ArcherBlock.h"

#include "engine/animation/VertexAnimator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/skills/Skills.h"
#include "presentation/ChaseCam.h"

namespace Kel::Bowline {

namespace {

constexpr float OpenPopScale = 1.1f;
constexpr float OpenPopTime = 0.35f;
// Counted from the death, the archer is gone after 0.9 s (0.6 + 0.3) and the pieces after 1.2 s
// (1.0 + 0.2), so the tile outlasts its archer.
constexpr float DeadShrinkDelay = 0.6f;
constexpr float DeadShrinkTime = 0.3f;
constexpr float ExplosionForce = 10.0f;
constexpr float ExplosionRadius = 3.0f;
constexpr float ExplosionUpwardsModifier = 0.5f;
constexpr float PartShrinkDelay = 1.0f;
constexpr float PartShrinkTime = 0.2f;
constexpr float RevivedArcherScale = 1.5f;
constexpr float ReviveGrowTime = 0.3f;

// Looked up at each use; on null the callers skip only the volley step and the rest of the death
// or revival still plays.
PlayerShotController* ShotController() {
    GameClassesReferences* references = GameClassesReferences::Instance.Get();
    return references ? references->PlayerShotController.Get() : nullptr;
}

void Hide(const engine::Ref<engine::ParticleSystem>& particle) {
    if (particle)
        particle->Owner().SetActive(false);
}

} // namespace

void ArcherBlock::OpenArcherBlock() {
    Live = true;
    // A local copy of the reference, captured by value below, so the second half of the pop does
    // not need this block and can check again that the object still exists.
    engine::Ref<engine::Transform> pop = openObjectParent;
    if (!pop)
        return;
    engine::Tweens::Scale(*pop, OpenPopScale, OpenPopTime)
        .SetEase(engine::Ease::OutSine)
        .OnComplete([pop] {
            if (pop)
                engine::Tweens::Scale(*pop, 1.0f, OpenPopTime).SetEase(engine::Ease::InSine);
        });
}

void ArcherBlock::DeadArcher() {
    // The first death makes one empty slot per piece, which the loop below fills by index. Later
    // deaths keep the slots and stop whatever still runs in them, such as the growth of a recent
    // revival.
    if (tweenInit)
        TweenKill();
    else
        platformScaleTweens.assign(platformParts.size(), engine::Tween());

    if (PlayerShotController* shots = ShotController())
        shots->DeadArcher(*this);
    Utility::ChaseCam::ShakeCameras();
    if (ArcherAnimator) {
        ArcherAnimator->Restart("Die");
        deadScaleTween = engine::Tweens::Scale(ArcherAnimator->GetTransform(), 0.0f, DeadShrinkTime)
                             .SetDelay(DeadShrinkDelay);
    }
    SetArcherMaterial(grayMaterial);

    const engine::Vector3 centre = GetTransform().Position();
    for (std::size_t j = 0; j < platformParts.size(); ++j) {
        engine::Ref<engine::Rigidbody> part = platformParts[j];
        if (!part)
            continue;
        // A kinematic body does not react to forces, so this has to come before the explosion.
        part->SetKinematic(false);
        part->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, ExplosionUpwardsModifier,
                                engine::ForceMode::Impulse);
        // Once shrunk, the piece becomes kinematic again and leaves the simulation's control. The
        // slot keeps the tween so that a revival can stop it.
        platformScaleTweens[j] = engine::Tweens::Scale(part->GetTransform(), 0.0f, PartShrinkTime)
                                     .SetDelay(PartShrinkDelay)
                                     .OnComplete([part] {
                                         if (part)
                                             part->SetKinematic(true);
                                     });
    }
    tweenInit = true;
    // Already false for a victim from GetDeadArcherBlock, but a neighbour caught in the same
    // attack loses it only here.
    Live = false;
    HideParticles();
}

void ArcherBlock::ReAddedArcher() {
    if (tweenInit)
        TweenKill();
    // A block marked as a victim but not yet shown dead has no piece tweens yet.
    if (platformScaleTweens.size() < platformParts.size())
        platformScaleTweens.resize(platformParts.size());

    SetArcherMaterial(orjMaterial);
    if (ArcherAnimator) {
        ArcherAnimator->Restart("ArcherStrecth");
        // The archer's full size is 1.5, while the pieces below return to 1.
        deadScaleTween = engine::Tweens::Scale(ArcherAnimator->GetTransform(), RevivedArcherScale,
                                               ReviveGrowTime);
    }
    for (std::size_t j = 0; j < platformParts.size(); ++j) {
        engine::Ref<engine::Rigidbody> part = platformParts[j];
        if (!part)
            continue;
        engine::Transform& transform = part->GetTransform();
        // The pose lists can be shorter than the list of pieces, or empty if no poses were
        // recorded. Such a piece stays where it lies and only gets its scale back.
        if (j < platformPartLocalRotationInfo.size())
            transform.SetLocalRotation(platformPartLocalRotationInfo[j]);
        if (j < platformPartLocalPositionInfo.size())
            transform.SetLocalPosition(platformPartLocalPositionInfo[j]);
        platformScaleTweens[j] = engine::Tweens::Scale(transform, 1.0f, ReviveGrowTime);
    }
    if (PlayerShotController* shots = ShotController())
        shots->AddArcher(*this);
    Live = true;
}

void ArcherBlock::OpenSpecificArrowParticle(const Skills& targetSkill) {
    // Hiding all three first means a change from fire to bomb leaves just the bomb effect.
    HideParticles();
    engine::ParticleSystem* shown = nullptr;
    switch (targetSkill.SkillType) {
    case Skill::BombArrow:
        shown = bombArrowParticle.Get();
        break;
    case Skill::FireArrow:
        shown = fireArrowParticle.Get();
        break;
    case Skill::LightningArrow:
        shown = lightningArrowParticle.Get();
        break;
    }
    // Null for a skill of another kind and also for an effect that is not assigned.
    if (!shown)
        return;
    // HideParticles switched the owning object off, so it must be active again before the effect
    // is played.
    shown->Owner().SetActive(true);
    shown->Play();
}

void ArcherBlock::CloseAllSpecificArrowParticle() {
    HideParticles();
}

void ArcherBlock::GetPlatformPartInfos() {
    // Every index gets a neutral pose first, so a missing piece leaves no gap and the later ones
    // still line up with platformParts. Run after a death, this would record the scattered pieces
    // as their rest poses.
    platformPartLocalPositionInfo.assign(platformParts.size(), engine::Vector3::Zero());
    platformPartLocalRotationInfo.assign(platformParts.size(), engine::Quaternion::Identity());
    for (std::size_t j = 0; j < platformParts.size(); ++j) {
        if (!platformParts[j])
            continue;
        platformPartLocalPositionInfo[j] = platformParts[j]->GetTransform().LocalPosition();
        platformPartLocalRotationInfo[j] = platformParts[j]->GetTransform().LocalRotation();
    }
}

void ArcherBlock::TweenKill() {
    for (engine::Tween& tween : platformScaleTweens)
        if (tween.IsActive())
            tween.Kill();
    if (deadScaleTween.IsActive())
        deadScaleTween.Kill();
}

void ArcherBlock::HideParticles() {
    Hide(bombArrowParticle);
    Hide(fireArrowParticle);
    Hide(lightningArrowParticle);
}

void ArcherBlock::SetArcherMaterial(const std::shared_ptr<engine::Material>& material) {
    if (characterMeshRenderer)
        characterMeshRenderer->SetMaterial(material);
}

} // namespace Kel::Bowline
