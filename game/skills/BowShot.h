#pragma once

#include "engine/math/Vector3.h"

#include <string_view>

namespace engine {
class Component;
class SkinnedMeshRenderer;
class Tween;
} // namespace engine
namespace Kel::Managers {
class PoolingManager;
}

namespace Kel::Bowline {

class ArrowController;

/// What the skills' own bows (the arrow rain's emitter, the turrets) do alike at a shot.
class BowShot {
public:
    /// An arrow from the pool, placed at `start`. Null, with an error that begins with
    /// `shooter`, when there is no pool or it hands out no working arrow.
    static ArrowController* TakeArrow(Managers::PoolingManager* pool, engine::Vector3 start,
                                      std::string_view shooter);
    /// Draws blend shape 0 of `bow` to full in 0.1 s and lets it go in 0.2 s. Both tweens
    /// end with `holder`'s object; `tween`, a member of `holder`, names the one running.
    static void Draw(engine::SkinnedMeshRenderer& bow, engine::Component& holder,
                     engine::Tween& tween);
};

} // namespace Kel::Bowline
