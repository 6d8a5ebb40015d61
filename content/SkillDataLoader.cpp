/*
 * Turns parsed skill data into SkillData values, checking the texts, sprite names and numbers on
 * the way. LoadSkillData has EntriesByKind arrange the entries by kind, then ReadSkill fills one
 * skill from each: first the shared fields, then the element, last the fields that belong to its
 * kind. Sprites are looked up in AssetSources, so they must be added there before loading. A bad
 * value ends the whole load with an exception, so no partial list comes back. Fields that a kind
 * does not read keep their defaults from SkillData.
 */
#include "content/SkillDataLoader.h"

#include "content/EntriesByKind.h"

#include <array>
#include <string>
#include <string_view>

namespace content {

namespace {

using Kel::Bowline::Skill;
using Kel::Managers::Pool::PoolID;

// Bounds well past any sensible tuning; a number beyond them is a typing slip.
constexpr float MostSeconds = 600.0f;
// Also bounds the update values, in both directions.
constexpr float MostDamage = 100000.0f;
constexpr float MostRadius = 50.0f;
constexpr int MostTicks = 1000;
constexpr float MostCoolDownPercent = 75.0f;
// A cooldown or tick of zero seconds would fire without end within one frame.
constexpr float Shortest = 0.01f;

// ReadEffect and EffectKindNames both work from this order, so a kind added here becomes both a
// valid name and its matching PoolID.
constexpr std::array<PoolID, 6> EffectKinds = {PoolID::BombExplosion,    PoolID::FireExplosion,
                                               PoolID::Lightning,        PoolID::FireArrowHit,
                                               PoolID::FireContinuousFx, PoolID::ArrowHit};

[[noreturn]] void Complain(const DataReader& value, const std::string& problem) {
    throw DataError(value.File() + ": " + value.Where() + ": " + problem);
}

// The names offered to Choice are built from EffectKinds, so the index it returns picks the
// matching PoolID.
PoolID ReadEffect(const DataReader& value) {
    return EffectKinds[static_cast<std::size_t>(value.Choice(EffectKindNames()))];
}

std::shared_ptr<const engine::Sprite> ReadSprite(const DataReader& value,
                                                 const AssetSources& sources) {
    const std::string name = value.Name();
    const auto found = sources.sprites.find(name);
    // A name registered with a null pointer counts as missing too, so a loaded skill has both its
    // sprites.
    if (found == sources.sprites.end() || !found->second)
        Complain(value, "there is no sprite named \"" + name + "\"");
    return found->second;
}

// The update rule takes the entry at SkillLevel mod the list's length: a list the skill
// reads must have one.
std::vector<float> ReadUpdates(const DataReader& value, float bound) {
    // The order in the file is kept because the level picks the entry: with three values, level 4
    // reads index 1. Values may be negative, down to -bound.
    std::vector<float> updates;
    for (const DataReader& entry : value.Array())
        updates.push_back(entry.Float(-bound, bound));
    if (updates.empty())
        Complain(value, "a list of at least one number; the skill's levels read from it");
    return updates;
}

bool IsArrow(SkillKind kind) {
    return kind == SkillKind::BombArrow || kind == SkillKind::FireArrow ||
           kind == SkillKind::LightningArrow;
}

// Meaningful for arrow kinds only: the default gives BombArrow for every other kind, so ReadSkill
// asks IsArrow first.
Skill ElementOf(SkillKind kind) {
    switch (kind) {
    case SkillKind::FireArrow:
        return Skill::FireArrow;
    case SkillKind::LightningArrow:
        return Skill::LightningArrow;
    default:
        return Skill::BombArrow;
    }
}

SkillData ReadSkill(const DataReader& entry, SkillKind kind, const AssetSources& sources) {
    SkillData skill;
    skill.kind = kind;
    skill.Name = entry["Name"].Name();
    skill.GeneralInfo = entry["GeneralInfo"].String();
    skill.Info1 = entry["Info1"].String();
    skill.Info2 = entry["Info2"].String();
    skill.TargetCardSprite = ReadSprite(entry["cardSprite"], sources);
    skill.TargetSymbol = ReadSprite(entry["symbolSprite"], sources);
    skill.SkillTime = entry["SkillTime"].Float(Shortest, MostSeconds);
    skill.ContactFxPoolID = ReadEffect(entry["ContactFxPoolID"]);
    skill.Update1Values = ReadUpdates(entry["Update1Values"], MostDamage);
    // Arrows must give a second list. Other kinds may leave it out, but one that is given must
    // still hold at least one number within the bound.
    if (IsArrow(kind))
        skill.Update2Values = ReadUpdates(entry["Update2Values"], MostDamage);
    else if (auto second = entry.Optional("Update2Values"))
        skill.Update2Values = ReadUpdates(*second, MostDamage);

    // The chosen index is cast straight to Skill, and the complaint below indexes this list by a
    // Skill, so the order here must match the values of that enum.
    const std::vector<std::string_view> elements = {"BombArrow", "FireArrow", "LightningArrow"};
    if (IsArrow(kind)) {
        const DataReader type = entry["SkillType"];
        skill.SkillType = static_cast<Skill>(type.Choice(elements));
        // The arrow applies the skill by its type: a fire arrow typed as a bomb would burn
        // nothing.
        if (skill.SkillType != ElementOf(kind))
            Complain(type, "\"" + std::string(elements[static_cast<std::size_t>(ElementOf(kind))]) +
                               "\", the element of " + std::string(SkillKindName(kind)));
    } else if (auto type = entry.Optional("SkillType")) {
        // Other kinds may name any of the three elements; without one they keep the default,
        // BombArrow.
        skill.SkillType = static_cast<Skill>(type->Choice(elements));
    }

    switch (kind) {
    case SkillKind::BombArrow:
    case SkillKind::LightningArrow:
        skill.damage = entry["damage"].Float(0.0f, MostDamage);
        skill.targetRadius = entry["targetRadius"].Float(Shortest, MostRadius);
        break;
    case SkillKind::FireArrow:
        skill.damage = entry["damage"].Float(0.0f, MostDamage);
        skill.damageWaitTime = entry["damageWaitTime"].Float(Shortest, MostSeconds);
        // At least one tick, so a fire arrow cannot be authored with a burn that has none.
        skill.damageRepeatCount = entry["damageRepeatCount"].Int(1, MostTicks);
        skill.continuousFxPoolID = ReadEffect(entry["continuousFxPoolID"]);
        break;
    case SkillKind::ArrowRainSkill:
        skill.damage = entry["damage"].Float(0.0f, MostDamage);
        break;
    case SkillKind::TaretSkill:
        skill.damage = entry["damage"].Float(0.0f, MostDamage);
        skill.targetRadius = entry["targetRadius"].Float(Shortest, MostRadius);
        skill.waitTime = entry["waitTime"].Float(Shortest, MostSeconds);
        break;
    case SkillKind::SawSkill:
        skill.sawDamage = entry["sawDamage"].Float(0.0f, MostDamage);
        break;
    case SkillKind::CoolDownSkill:
        skill.coolDownPercent = entry["coolDownPercent"].Float(0.0f, MostCoolDownPercent);
        break;
    // ReviveArchers has no fields beyond the shared ones. A kind newly added to SkillKind also
    // lands here until it gets a case of its own.
    default:
        break;
    }
    return skill;
}

} // namespace

const std::vector<std::string_view>& EffectKindNames() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (PoolID kind : EffectKinds)
            list.push_back(Kel::Managers::Pool::PoolIDName(kind));
        return list;
    }();
    return names;
}

std::vector<SkillData> LoadSkillData(const DataReader& data, const AssetSources& sources) {
    if (!data.IsObject())
        data.Fail("an object with the list skills");
    // Listed in SkillKind order, which is what lets the loop below cast an entry's index back to
    // its kind.
    const std::vector<std::string_view> names(SkillKindNames.begin(), SkillKindNames.end());
    const EntriesByKind entries(data["skills"], "skill", names, "skill");
    std::vector<SkillData> skills;
    for (std::size_t kind = 0; kind < entries.size(); ++kind)
        skills.push_back(ReadSkill(entries[kind], static_cast<SkillKind>(kind), sources));
    return skills;
}

std::vector<SkillData> LoadSkillDataFile(const std::filesystem::path& file,
                                         const AssetSources& sources) {
    // The temporary reader lives until the call returns, and the skills own their texts, so
    // nothing in the result refers back to it.
    return LoadSkillData(DataReader::Load(file), sources);
}

std::vector<SkillData> LoadSkillDataFile(const AssetSources& sources) {
    return LoadSkillDataFile(std::filesystem::path(BOWLINE_ASSET_DIR) / "skills.json", sources);
}

} // namespace content
