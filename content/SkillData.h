#pragma once

#include "engine/render/Sprite.h"
#include "game/skills/Skill.h"
#include "services/PoolID.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace content {

/// The skills of the game, by the name of the class that gives each its behaviour.
enum class SkillKind {
    BombArrow,
    FireArrow,
    LightningArrow,
    ArrowRainSkill,
    TaretSkill,
    SawSkill,
    ReviveArchers,
    CoolDownSkill,
};

inline constexpr std::array<std::string_view, 8> SkillKindNames = {
    "BombArrow",  "FireArrow", "LightningArrow", "ArrowRainSkill",
    "TaretSkill", "SawSkill",  "ReviveArchers",  "CoolDownSkill"};

/// Skills whose behaviour the game has; only these may be offered on a level's cards.
constexpr bool IsPlayable(SkillKind kind) {
    return kind == SkillKind::BombArrow || kind == SkillKind::FireArrow ||
           kind == SkillKind::LightningArrow || kind == SkillKind::CoolDownSkill;
}

constexpr std::string_view SkillKindName(SkillKind kind) {
    return SkillKindNames[static_cast<std::size_t>(kind)];
}

/// What a designer authors for one skill in assets/skills.json.
struct SkillData {
    SkillKind kind = SkillKind::BombArrow;
    std::string Name;
    std::string GeneralInfo;
    std::string Info1;
    std::string Info2;
    std::shared_ptr<const engine::Sprite> TargetCardSprite;
    std::shared_ptr<const engine::Sprite> TargetSymbol;
    float SkillTime = 10.0f;
    Kel::Bowline::Skill SkillType = Kel::Bowline::Skill::BombArrow;
    Kel::Managers::Pool::PoolID ContactFxPoolID = Kel::Managers::Pool::PoolID::ArrowHit;
    std::vector<float> Update1Values;
    std::vector<float> Update2Values;
    /// Bomb and lightning arrows: the area; fire arrows: damage per burn tick.
    float damage = 0.0f;
    float targetRadius = 0.0f;
    /// Fire arrows: the burn.
    float damageWaitTime = 1.0f;
    std::int32_t damageRepeatCount = 5;
    Kel::Managers::Pool::PoolID continuousFxPoolID = Kel::Managers::Pool::PoolID::FireContinuousFx;
    /// The cooldown skill: its percent.
    float coolDownPercent = 5.0f;
};

} // namespace content
