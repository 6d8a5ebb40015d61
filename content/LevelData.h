#pragma once

#include "content/SkillData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/enemies/EnemyStrength.h"
#include "game/enemies/SpawnPoint.h"
#include "levels/WaveInfos.h"

#include <memory>
#include <string>
#include <vector>

class ColorPalette;

namespace content {

/// What a designer authors for one level scene in assets/levels.json: its variants with their
/// waves, the spawn areas the waves are placed on, the archer tiles, the hazards on the lanes,
/// the player's level-up thresholds, the skills on offer, how tough its enemies are, and the
/// chapter it belongs to with that chapter's look.
struct LevelData {
    /// How a chapter's field looks: the grass, the path and the sky's colour sets.
    struct Look {
        engine::Color ground;
        engine::Color path;
        std::shared_ptr<const ColorPalette> sky;
    };
    /// A trigger on the field that hurts every enemy walking into it.
    struct Hazard {
        engine::Vector3 position;
        /// Width, height and depth in world units.
        engine::Vector3 size{1.0f, 0.3f, 1.0f};
        float damage = 30.0f;
    };

    /// The level scene these settings build ("levels/Level 1.scene").
    std::string scene;
    /// Tiles laid out for archers; the first few open at the start, the rest as archers are
    /// bought.
    int archerTiles = 12;
    /// Experience of the first level-up and the constant part of every further step.
    float targetExp = 2.0f;
    float consNumber = 5.0f;
    /// The skills on offer at level-ups, in authored order.
    std::vector<SkillData> skills;
    /// How many different skills the player can take in the level.
    int newSkillLimit = 5;
    /// Each area's spawn positions in world space, in position order.
    std::vector<Kel::Bowline::SpawnPoint> spawnAreas;
    std::vector<Hazard> hazards;
    /// Where a skill with a model of its own stands (the arrow rain's emitter at rest, the
    /// turret, the middle of the saw's sweep), one for each such skill on offer.
    struct SkillPlace {
        SkillKind kind = SkillKind::TaretSkill;
        engine::Vector3 position;
    };
    std::vector<SkillPlace> skillPlaces;
    /// The level's own name, and its chapter's name, number (from 1, in file order; 0 when the
    /// level belongs to no chapter) and look (nullptr: the stage keeps its own).
    std::string name;
    std::string chapter;
    int chapterNumber = 0;
    std::shared_ptr<const Look> look;
    /// Every enemy of the level has its kind's health and walking speed times these.
    float enemyHealth = 1.0f;
    float enemySpeed = 1.0f;
    /// Each enemy kind's numbers in this level: its authored ones times the two factors.
    /// Empty when the level was read without the enemy data.
    std::vector<Kel::Bowline::EnemyStrength> enemyStrengths;
    /// The waves of each variant; the stored level number picks the variant.
    std::vector<std::vector<Kel::Bowline::WaveInfos>> variants;

    /// The place of that skill, or nullptr.
    const engine::Vector3* FindPlace(SkillKind kind) const {
        for (const SkillPlace& place : skillPlaces)
            if (place.kind == kind)
                return &place.position;
        return nullptr;
    }

    /// The health an enemy of that kind spawns with in this level, or nullptr.
    const Kel::Bowline::EnemyStrength* FindStrength(Kel::Managers::Pool::PoolID kind) const {
        for (const Kel::Bowline::EnemyStrength& strength : enemyStrengths)
            if (strength.kind == kind)
                return &strength;
        return nullptr;
    }

    /// The spawn area of that kind, or nullptr.
    const Kel::Bowline::SpawnPoint* FindArea(Kel::Bowline::SpawnPointArea area) const {
        for (const Kel::Bowline::SpawnPoint& candidate : spawnAreas)
            if (candidate.SpawnPointArea == area)
                return &candidate;
        return nullptr;
    }
};

} // namespace content
