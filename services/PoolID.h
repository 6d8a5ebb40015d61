#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Kel::Managers::Pool {

/// The kinds of pooled objects. A member's name is also the poolName of the pool entry that
/// serves it, and its value is that entry's index in the pooling data.
enum class PoolID : std::int32_t {
    Currency = 0,
    Dollar = 1,
    Arrow = 2,
    BombExplosion = 3,
    FireExplosion = 4,
    Lightning = 5,
    EnemyLevel1 = 6,
    EnemyLevel2 = 7,
    EnemySwordLevel3 = 8,
    EnemyBombLevel5 = 9,
    EnemySpearShieldLevel4 = 10,
    EnemyGiantLevel6 = 11,
    FireArrowHit = 12,
    FireContinuousFx = 13,
    ArrowHit = 14,
    TrajectorySphere = 15,
};

/// Number of kinds; values run from 0 to PoolIDCount - 1.
inline constexpr int PoolIDCount = 16;

inline constexpr std::array<std::string_view, PoolIDCount> PoolIDNames = {"Currency",
                                                                          "Dollar",
                                                                          "Arrow",
                                                                          "BombExplosion",
                                                                          "FireExplosion",
                                                                          "Lightning",
                                                                          "EnemyLevel1",
                                                                          "EnemyLevel2",
                                                                          "EnemySwordLevel3",
                                                                          "EnemyBombLevel5",
                                                                          "EnemySpearShieldLevel4",
                                                                          "EnemyGiantLevel6",
                                                                          "FireArrowHit",
                                                                          "FireContinuousFx",
                                                                          "ArrowHit",
                                                                          "TrajectorySphere"};

/// True for a value that names a kind.
constexpr bool IsPoolID(PoolID id) {
    const auto value = static_cast<std::int32_t>(id);
    return value >= 0 && value < PoolIDCount;
}

/// The member's name ("Arrow"); empty for a value that names no kind.
constexpr std::string_view PoolIDName(PoolID id) {
    return IsPoolID(id) ? PoolIDNames[static_cast<std::size_t>(id)] : std::string_view();
}

/// The kind with that member name, if there is one.
constexpr std::optional<PoolID> PoolIDFromName(std::string_view name) {
    for (std::size_t i = 0; i < PoolIDNames.size(); ++i)
        if (PoolIDNames[i] == name)
            return static_cast<PoolID>(i);
    return std::nullopt;
}

} // namespace Kel::Managers::Pool
