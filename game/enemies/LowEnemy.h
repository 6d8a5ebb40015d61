#pragma once

#include "game/enemies/EnemyBase.h"

namespace Kel::Bowline {

/// The common foot soldier: all of its behaviour is the base enemy's, tuned by its template.
class LowEnemy : public EnemyBase {};

} // namespace Kel::Bowline
