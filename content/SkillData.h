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

/// Skills with a model of their own on the field, which the level places.
constexpr bool HasFieldModel(SkillKind kind) {
    return kind == SkillKind::ArrowRainSkill || kind == SkillKind::TaretSkill ||
           kind == SkillKind::SawSkill;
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
    /// Bomb and lightning arrows: the area; fire arrows: damage per burn tick; the arrow rain
    /// and the turret: the damage of each of their arrows.
    float damage = 0.0f;
    /// The area of bomb and lightning arrows; the turret's range.
    float targetRadius = 0.0f;
    /// The turret: seconds between shots.
    float waitTime = 1.2f;
    /// The saw: damage of each touch.
    float sawDamage = 0.0f;
    /// Fire arrows: the burn.
    float damageWaitTime = 1.0f;
    std::int32_t damageRepeatCount = 5;
    Kel::Managers::Pool::PoolID continuousFxPoolID = Kel::Managers::Pool::PoolID::FireContinuousFx;
    /// The cooldown skill: its percent.
    float coolDownPercent = 5.0f;
};

} // namespace content
