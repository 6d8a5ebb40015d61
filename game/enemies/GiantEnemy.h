#pragma once

#include "game/enemies/EnemyBase.h"

namespace Kel::Bowline {

/// The large, slow, tough enemy: all of its behaviour is the base enemy's, tuned by its template.
class GiantEnemy : public EnemyBase {};

} // namespace Kel::Bowline
