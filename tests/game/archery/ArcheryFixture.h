#pragma once

#include "game/TestLevelParts.h"

#include "core/MainManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowContactController.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowTarget.h"
#include "game/skills/Skills.h"
#include "services/MainManagerHarness.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Kel::Bowline::Testing {

/// An enemy body that keeps what arrows do to it: the damage of each contact, and the arrow
/// stuck under its body.
class StandInEnemy : public ArrowTarget {
public:
    std::vector<float> contacts;
    float damageTaken = 0.0f;
    int burns = 0;
    engine::Ref<engine::Transform> hitPoint;
    engine::Ref<engine::Transform> body;

    void ArrowContact(engine::Transform& arrow, float arrowBaseDamage) override {
        contacts.push_back(arrowBaseDamage);
        Damage(arrowBaseDamage, engine::Vector3::Zero());
        arrow.SetParent(body.Get(), true);
    }
    void Damage(float damageValue, engine::Vector3 /*targetExplosionPoint*/) override {
        damageTaken += damageValue;
    }
    engine::Transform* GetPreciseTarget() override { return hitPoint.Get(); }
    void ContinuousDamageAction(float, float, std::int32_t, Managers::Pool::PoolID) override {
        ++burns;
    }
};

/// Walks along +z at a steady speed in the physics step.
class Walker : public engine::Component {
public:
    float speed = 2.0f;

protected:
    void OnPhysicsStep() override {
        GetTransform().Translate(engine::Vector3{0.0f, 0.0f, speed * 0.02f});
    }
};

/// An elemental skill that records where and on whom arrows carrying it struck.
class RecordingSkill : public Skills {
public:
    std::vector<engine::Vector3> struckAt;
    std::vector<ArrowTarget*> struckEnemies;

    void SkillAction(ArrowTarget& targetEnemyBase) override {
        struckEnemies.push_back(&targetEnemyBase);
    }
    void SkillAction(engine::Vector3 targetPosition) override {
        struckAt.push_back(targetPosition);
    }
};

/// A running game with the pools filled: arrows built as the arrow template is, and a plain
/// effect for every other kind.
class ArcheryWorld {
public:
    ArcheryWorld() {
        pools = Kel::Testing::MakePools(
            harness, Kel::Testing::PoolsOfEveryKind(
                         [](Managers::Pool::PoolID kind, const std::string& name) {
                             return kind == Managers::Pool::PoolID::Arrow
                                        ? ArrowTemplate()
                                        : Kel::Testing::PooledEffectTemplate(name);
                         }));
    }
    ~ArcheryWorld() { pools->OnApplicationQuit(); }

    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            harness.Step(seconds);
    }

    /// An arrow from the pool, placed and shrunk to nothing as a shooter does.
    ArrowController& TakeArrow(engine::Vector3 start) {
        engine::SceneObject* arrow = pools->GetObjectById(Managers::Pool::PoolID::Arrow);
        arrow->GetTransform().SetParent(nullptr, true);
        arrow->GetTransform().SetPosition(start);
        arrow->GetTransform().SetLocalScale(engine::Vector3::Zero());
        arrow->SetActive(true);
        return *arrow->GetComponent<ArrowController>();
    }

    /// An enemy at `position` whose body, a 1-unit box 1 unit above the root around the hit
    /// point, carries `tag`.
    StandInEnemy& MakeEnemy(engine::Vector3 position, const std::string& tag = "Enemy",
                            bool withCollider = true) {
        engine::SceneObject* root = engine::CreateObject("Enemy");
        root->GetTransform().SetPosition(position);
        auto* enemy = root->AddComponent<StandInEnemy>();
        engine::SceneObject* hit = engine::CreateObject("ArrowHitPoint", &root->GetTransform());
        hit->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        enemy->hitPoint = &hit->GetTransform();
        // The body wraps the hit point, so homing arrows end inside it.
        engine::SceneObject* body = engine::CreateObject("Body", &root->GetTransform());
        body->GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        enemy->body = &body->GetTransform();
        if (withCollider) {
            body->SetTag(tag);
            body->AddComponent<engine::BoxCollider>();
        }
        return *enemy;
    }

    static std::shared_ptr<const engine::ObjectTemplate> ArrowTemplate() {
        return std::make_shared<const engine::ObjectTemplate>(
            "Arrow",
            [](engine::SceneObject& root) {
                root.AddComponent<Managers::Pool::PoolElement>();
                auto* arrow = root.AddComponent<ArrowController>();
                arrow->trailRenderer = root.AddComponent<engine::TrailRenderer>();
                engine::SceneObject* model = engine::CreateObject("Model", &root.GetTransform());
                arrow->rotateTransform = &model->GetTransform();
                arrow->particleInfoTransform = &model->GetTransform();
                engine::SceneObject* hitBox =
                    engine::CreateObject("Collider", &root.GetTransform());
                auto* trigger = hitBox->AddComponent<engine::SphereCollider>(0.25f);
                trigger->SetTrigger(true);
                arrow->myCollider = trigger;
                hitBox->AddComponent<ArrowContactController>()->myArrowControl = arrow;
                const auto decoration = [&root](const char* name) {
                    return engine::Ref<engine::SceneObject>(
                        engine::CreateObject(name, &root.GetTransform()));
                };
                arrow->bombArrowOpenObjects = {decoration("Bomb")};
                arrow->fireArrowOpenObjects = {decoration("Fire"), decoration("Flame")};
                arrow->lightningArrowOpenObjects = {decoration("Lightning")};
            },
            false);
    }

    Kel::Testing::MainManagerHarness harness;
    Managers::PoolingManager* pools = nullptr;
};

} // namespace Kel::Bowline::Testing
