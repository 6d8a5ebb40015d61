#pragma once

#include "content/GameContentLevel.h"

#include "content/FieldSkillModels.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowController.h"
#include "game/enemies/LowEnemy.h"
#include "game/skills/ArrowRainController.h"
#include "game/skills/ArrowRainSkill.h"
#include "game/skills/ReviveArchers.h"
#include "game/skills/SawSkill.h"
#include "game/skills/SkillManager.h"
#include "game/skills/TaretController.h"
#include "game/skills/TaretSkill.h"

#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

/// The enemies' level with the game's own pools (arrows, effects) and a skill manager, where
/// the field skills are taken with the models the game builds for them. Enemies stand still
/// where they are put; frames are 0.02 s.
class FieldSkillLevel {
public:
    FieldSkillLevel() {
        manager = engine::CreateObject("Skill Manager", &Level().GetTransform())
                      ->AddComponent<SkillManager>();
        game.level.archers.registry->SkillManager = manager;
        Step();
    }

    engine::SceneObject& Level() { return *game.level.archers.level; }
    void Step(float seconds = 0.02f) { game.Step(seconds); }
    void Run(float seconds) { game.Run(seconds); }

    template <class T>
    T* AddSkill(const std::string& name, std::vector<float> updates = {0.0f}) {
        auto* skill = engine::CreateObject(name, &manager->GetTransform())->AddComponent<T>();
        skill->Name = name;
        skill->Info1 = name;
        skill->skillManager = manager;
        skill->Update1Values = std::move(updates);
        return skill;
    }
    TaretSkill* AddTurret(engine::Vector3 place, float range = 5.0f,
                          std::vector<float> updates = {0.0f}) {
        auto* skill = AddSkill<TaretSkill>("Turret", std::move(updates));
        skill->taretController = content::BuildTurret(skill->GetTransform(), place, range);
        return skill;
    }
    ArrowRainSkill* AddRain(engine::Vector3 place, std::vector<float> updates = {0.0f}) {
        auto* skill = AddSkill<ArrowRainSkill>("Arrow Rain", std::move(updates));
        skill->arrowRainController = content::BuildArrowRainEmitter(skill->GetTransform(), place);
        return skill;
    }
    SawSkill* AddSaw(engine::Vector3 place, std::vector<float> updates = {0.0f}) {
        auto* skill = AddSkill<SawSkill>("Saw", std::move(updates));
        skill->sawObject = content::BuildSaw(skill->GetTransform(), place);
        return skill;
    }
    /// Taken as the manager takes a skill, without a symbol slot.
    void Take(Skills& skill) { skill.SkillActive(nullptr); }

    /// A standing enemy whose body reaches up past its hit point, 1 unit above its feet.
    LowEnemy* Enemy(engine::Vector3 at, float health = 1000.0f) {
        LowEnemy* enemy = game.level.AddEnemy(at, health);
        auto* body = static_cast<engine::BoxCollider*>(enemy->myCollider.Get());
        body->SetSize({0.8f, 2.0f, 0.8f});
        body->SetCentre({0.0f, 1.0f, 0.0f});
        return enemy;
    }
    /// The arrows out of the pool and in flight (not yet landed or stuck).
    std::vector<ArrowController*> FlyingArrows() {
        std::vector<ArrowController*> flying;
        for (ArrowController* arrow :
             game.level.archers.harness.runtime.Scenes().FindAll<ArrowController>())
            if (arrow->Owner().ActiveInHierarchy() && arrow->jumpTween.IsActive())
                flying.push_back(arrow);
        return flying;
    }
    std::size_t Played(const std::string& clip) const { return game.level.SoundCount(clip); }

    content::Testing::GameContentLevel game;
    SkillManager* manager = nullptr;
};

} // namespace Kel::Bowline::Testing
