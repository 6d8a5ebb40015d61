#include "content/LevelSkills.h"

#include "content/EnemyTemplates.h"
#include "engine/physics/LayerMask.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/BombArrow.h"
#include "game/skills/CoolDownSkill.h"
#include "game/skills/FireArrow.h"
#include "game/skills/LightningArrow.h"
#include "game/skills/SkillManager.h"

#include <string>

namespace content {

namespace {

using namespace Kel::Bowline;

template <class Area>
Skills* AddAreaArrow(engine::SceneObject& object, const SkillData& data) {
    auto* skill = object.AddComponent<Area>();
    skill->damage = data.damage;
    skill->targetRadius = data.targetRadius;
    skill->targetLayerMask = engine::LayerMask::Of({EnemyLayer});
    return skill;
}

// Only the skills the game can play reach a level: the level data refuses the others.
Skills* AddSkill(engine::SceneObject& object, const SkillData& data) {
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
    case SkillKind::CoolDownSkill: {
        auto* skill = object.AddComponent<CoolDownSkill>();
        skill->coolDownPercent = data.coolDownPercent;
        return skill;
    }
    default:
        return nullptr;
    }
}

} // namespace

SkillManager* BuildLevelSkills(engine::SceneObject& root, const LevelData& level) {
    engine::SceneObject* holder = engine::CreateObject("Skill Manager", &root.GetTransform());
    auto* manager = holder->AddComponent<SkillManager>();
    manager->newSkillLimit = level.newSkillLimit;
    for (const SkillData& data : level.skills) {
        engine::SceneObject* object =
            engine::CreateObject(std::string(SkillKindName(data.kind)), &holder->GetTransform());
        Skills* skill = AddSkill(*object, data);
        if (!skill)
            continue;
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
