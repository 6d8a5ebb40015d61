/*
 * Swaps an enemy's renderers to flashMaterial for flashTime, with the component enabled only while
 * the countdown needs OnFrame.
 */
#include "game/enemies/HitFlash.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Runtime.h"
#include "game/enemies/EnemyBase.h"

namespace Kel::Bowline {

void HitFlash::Flash() {
    EnemyBase* target = enemy.Get();
    if (!flashMaterial || !target || !Owner().ActiveInHierarchy())
        return;
    // A hit during a flash restarts the countdown without setting the materials again.
    left_ = flashTime;
    if (flashing_)
        return;
    for (const engine::Ref<engine::MeshRenderer>& renderer : target->targetMeshRenderers)
        if (renderer)
            renderer->SetMaterial(flashMaterial);
    flashing_ = true;
    SetEnabled(true);
}

void HitFlash::EndFlash() {
    if (!flashing_)
        return;
    // Cleared first, so a call arriving through OnDisable returns at once.
    flashing_ = false;
    if (EnemyBase* target = enemy.Get()) {
        // Chosen at the end of the flash: an enemy that died meanwhile gets its gray material.
        const std::shared_ptr<engine::Material>& look =
            target->Live ? target->orjMaterial : target->grayMaterial;
        for (const engine::Ref<engine::MeshRenderer>& renderer : target->targetMeshRenderers)
            if (renderer)
                renderer->SetMaterial(look);
    }
    SetEnabled(false);
}

void HitFlash::OnFrame() {
    left_ -= engine::Runtime::Current().GetTime().RealDelta();
    if (left_ <= 0.0f)
        EndFlash();
}

// Restores the materials when the component is switched off in mid-flash.
void HitFlash::OnDisable() {
    EndFlash();
}

} // namespace Kel::Bowline
