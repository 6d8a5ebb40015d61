#pragma once

#include "services/PoolID.h"

namespace Kel::Bowline {

/// How tough one enemy kind is in a level: the health it spawns with, its walking speed and
/// the playback rate of its run, so that its feet keep pace with its walk.
struct EnemyStrength {
    Managers::Pool::PoolID kind = Managers::Pool::PoolID::EnemyLevel1;
    float StartHealth = 100.0f;
    float Speed = 1.0f;
    float runSpeed = 1.0f;
};

} // namespace Kel::Bowline
