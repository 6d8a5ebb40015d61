#pragma once

#include <cstdint>

namespace Kel::Bowline {

/// The enemy classes. Waves name their enemies by pool kind instead, so nothing reads this.
enum class EnemyType : std::int32_t {
    LowEnemy = 0,
    BombEnemy = 1,
};

} // namespace Kel::Bowline
