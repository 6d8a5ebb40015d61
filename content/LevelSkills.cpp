/*
 * Turns a level's authored skill list into scene objects. BuildLevelSkills hangs a manager object
 * under the root and gives each skill entry a child object. AddSkill then picks the component by
 * the entry's kind and sets the values only that kind uses, building a field model where one is
 * needed. Back in the loop, the values shared by all kinds are copied in and the skill is linked
 * with the manager. An entry that yields no skill is skipped, and the rest still load.
 */
#include "content/LevelSkills.h"

#include "content/EnemyTemplates.h"
#include "content/FieldSkillModels.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/ArrowRainController.h"
#include "game/skills/ArrowRainSkill.h"
#include "game/skills/BombArrow.h"
#include "game/skills/CoolDownSkill.h"
#include "game/skills/FireArrow.h"
#include "game/skills/LightningArrow.h"
#include "game/skills/ReviveArchers.h"
#include "game/skills/SawSkill.h"
#include "game/skills/SkillManager.h"
#include "game/skills/TaretController.h"
#include "game/skills/TaretSkill.h"

#include <string>

namespace content {

namespace {

using namespace Kel::Bowline;

// Area must derive from Skills and have damage, targetRadius and targetLayerMask under exactly
// these names.
template <class Area>
Skills* AddAreaArrow(engine::SceneObject& object, const SkillData& data) {
    auto* skill = object.AddComponent<Area>();
    skill->damage = data.damage;
    skill->targetRadius = data.targetRadius;
    skill->targetLayerMask = engine::LayerMask::Of({EnemyLayer});
    return skill;
}

// The field models are children of their skill's object: switching the skill off or
// unloading its level ends their timers and tweens with it.
Skills* AddSkill(engine::SceneObject& object, const SkillData& data, const LevelData& level) {
    // A null place is normal for a kind without a field model. The arrow rain, turret and saw
    // cases dereference it unchecked, so HasFieldModel has to be true for each of them.
    const engine::Vector3* place = level.FindPlace(data.kind);
    if (HasFieldModel(data.kind) && !place) {
        engine::Log::Error("The level " + level.scene + " has no place for " +
                           std::string(SkillKindName(data.kind)));
        return nullptr;
    }
    switch (data.kind) {
    case SkillKind::BombArrow:
        return AddAreaArrow<BombArrow>(object, data);
    case SkillKind::LightningArrow:
        return AddAreaArrow<LightningArrow>(object, data);
    case SkillKind::FireArrow: {
        auto* skill = object.AddComponent<FireArrow>();
        skill->damage = data.damage;
        skill->damageWaitTime = data.damageWaitTime;
        skill->damageRepeatCount = data.damageRepeatCount;
        skill->continuousFxPoolID = data.continuousFxPoolID;
        return skill;
    }
    case SkillKind::ArrowRainSkill: {
        auto* skill = object.AddComponent<ArrowRainSkill>();
        skill->damage = data.damage;
        skill->arrowRainController = BuildArrowRainEmitter(object.GetTransform(), *place);
        // The skill and its emitter each hold their own copy of the damage, so a later change to
        // one does not reach the other.
        skill->arrowRainController->arrowDamage = data.damage;
        return skill;
    }
    case SkillKind::TaretSkill: {
        auto* skill = object.AddComponent<TaretSkill>();
        skill->waitTime = data.waitTime;
        // The turret takes its radius when built, and its damage goes to the controller, not to
        // the skill.
        skill->taretController = BuildTurret(object.GetTransform(), *place, data.targetRadius);
        skill->taretController->arrowDamage = data.damage;
        return skill;
    }
    case SkillKind::SawSkill: {
        auto* skill = object.AddComponent<SawSkill>();
        skill->sawDamage = data.sawDamage;
        skill->sawObject = BuildSaw(object.GetTransform(), *place);
        return skill;
    }
    case SkillKind::ReviveArchers:
        return object.AddComponent<ReviveArchers>();
    case SkillKind::CoolDownSkill: {
        auto* skill = object.AddComponent<CoolDownSkill>();
        skill->coolDownPercent = data.coolDownPercent;
        return skill;
    }
    }
    // Reached by a kind with no case above; the caller treats it like a missing place.
    return nullptr;
}

} // namespace

// A skipped entry leaves its empty child object behind: with three entries and one lacking its
// place, the holder has three children but AllSkills has two.
SkillManager* BuildLevelSkills(engine::SceneObject& root, const LevelData& level) {
    engine::SceneObject* holder = engine::CreateObject("Skill Manager", &root.GetTransform());
    auto* manager = holder->AddComponent<SkillManager>();
    manager->newSkillLimit = level.newSkillLimit;
    for (const SkillData& data : level.skills) {
        engine::SceneObject* object =
            engine::CreateObject(std::string(SkillKindName(data.kind)), &holder->GetTransform());
        Skills* skill = AddSkill(*object, data, level);
        if (!skill)
            continue;
        // Set after the component was added, so code running during AddComponent cannot read these
        // values yet.
        skill->Name = data.Name;
        skill->GeneralInfo = data.GeneralInfo;
        skill->Info1 = data.Info1;
        skill->Info2 = data.Info2;
        skill->TargetCardSprite = data.TargetCardSprite;
        skill->TargetSymbol = data.TargetSymbol;
        skill->SkillTime = data.SkillTime;
        skill->SkillType = data.SkillType;
        skill->ContactFxPoolID = data.ContactFxPoolID;
        skill->Update1Values = data.Update1Values;
        skill->Update2Values = data.Update2Values;
        skill->skillManager = manager;
        manager->AllSkills.emplace_back(*skill);
    }
    return manager;
}

} // namespace content
