#pragma once

#include "content/AssetSources.h"
#include "content/DataReader.h"
#include "content/SkillData.h"

#include <filesystem>
#include <vector>

namespace content {

/// The skills from assets/skills.json: a list "skills" with one entry per skill class
/// ("skill": BombArrow, FireArrow, LightningArrow, ArrowRainSkill, TaretSkill, SawSkill,
/// ReviveArchers or CoolDownSkill), each with its card texts "Name", "GeneralInfo", "Info1",
/// "Info2", the sprites "cardSprite" and "symbolSprite" (names of sprites the content made),
/// "SkillTime" (seconds, above 0), "ContactFxPoolID" (an effect kind), "Update1Values" and,
/// where the skill reads it, "Update2Values" (lists of at least one number). Arrow skills
/// also give "SkillType" (their own element); bomb and lightning arrows "damage" and
/// "targetRadius"; fire arrows "damage", "damageWaitTime", "damageRepeatCount" and
/// "continuousFxPoolID"; the arrow rain "damage"; the turret "damage", "targetRadius" and
/// "waitTime"; the saw "sawDamage"; the cooldown skill "coolDownPercent" (0 to 75). They come back
/// in SkillKind order. Throws DataError naming the file and the field for anything missing, out of
/// range, unknown or listed twice.
std::vector<SkillData> LoadSkillData(const DataReader& data, const AssetSources& sources);
std::vector<SkillData> LoadSkillDataFile(const std::filesystem::path& file,
                                         const AssetSources& sources);
/// The game's own file, assets/skills.json.
std::vector<SkillData> LoadSkillDataFile(const AssetSources& sources);

/// The pool kinds that are effects, for the fields that name one.
const std::vector<std::string_view>& EffectKindNames();

} // namespace content
