/*
 * Serves the bows that skills fire by themselves. One helper takes an arrow from the pool and
 * names the shooter when that fails; the other draws and releases a bow with two tweens, the end
 * of the first starting the second. Neither keeps state: the running tween is held by the caller.
 */
#include "game/skills/BowShot.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/Tweens.h"
#include "game/archery/ArrowController.h"
#include "services/PoolingManager.h"

#include <string>

namespace Kel::Bowline {

ArrowController* BowShot::TakeArrow(Managers::PoolingManager* pool, engine::Vector3 start,
                                    std::string_view shooter) {
    const std::string who(shooter);
    // The checks go in order of use: each returns null before the next step would reach through a
    // missing pool, object or component.
    ENGINE_REQUIRE_OR(pool, who + ": there is no pooling manager for arrows", nullptr);
    engine::SceneObject* object =
        pool->GetObjectById(Managers::Pool::PoolID::Arrow, start, engine::Quaternion::Identity(),
                            engine::Vector3::Zero());
    ENGINE_REQUIRE_OR(object, who + ": the pool has no Arrow", nullptr);
    auto* shot = object->GetComponent<ArrowController>();
    ENGINE_REQUIRE_OR(shot, who + ": a pooled Arrow has no ArrowController", nullptr);
    return shot;
}

void BowShot::Draw(engine::SkinnedMeshRenderer& bow, engine::Component& holder,
                   engine::Tween& tween) {
    constexpr auto link = engine::TweenLink::EndOnDisableOrDestroy;
    // A handle, because the link below watches the holder's object, and the renderer may be
    // destroyed apart from it.
    const engine::Ref<engine::SkinnedMeshRenderer> target = &bow;
    // The draw starts from the weight the bow has now, so a shot during a release at weight 40
    // rises from 40 instead of jumping back to 0.
    const auto get = [target] { return target ? target->GetBlendShapeWeight(0) : 0.0f; };
    const auto set = [target](float weight) {
        if (target)
            target->SetBlendShapeWeight(0, weight);
    };
    const engine::Ref<engine::Component> self = &holder;
    // Lives as long as `holder`, which `self` checks.
    engine::Tween* running = &tween;
    // Stops a draw or a release still under way, which would write the same weight.
    tween.Kill();
    tween = engine::Tweens::To(get, set, engine::SkinnedMeshRenderer::MaxWeight, 0.1f)
                .SetLink(holder.Owner(), link)
                .OnComplete([self, running, get, set] {
                    // The release takes the draw's place in the caller's tween, so the next Draw
                    // can stop either half.
                    if (engine::Component* owner = self.Get())
                        *running =
                            engine::Tweens::To(get, set, 0.0f, 0.2f).SetLink(owner->Owner(), link);
                });
}

} // namespace Kel::Bowline
