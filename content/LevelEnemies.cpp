/*
 * Turns a level's enemy data into scene objects under the level's root. BuildLevelEnemies hangs
 * the spawner, its two walk targets and the spawn markers under one object, and the hazards under
 * a second one that exists only when the level has hazards. The spawner receives the areas as data
 * and also the parent of markers made from the same level.spawnAreas, so the two describe the same
 * points. A hazard's own object carries the damage and the trigger, while its children are only
 * the meshes to look at.
 */
#include "content/LevelEnemies.h"

#include "content/LevelData.h"
#include "content/LevelLayout.h"
#include "engine/math/Color.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/enemies/EnemyObstacleController.h"
#include "game/enemies/EnemySpawnManager.h"
#include "game/enemies/SpawnParent.h"

#include <memory>
#include <string>

namespace content {

namespace {

constexpr engine::Color SpikeColour{0.35f, 0.33f, 0.32f, 1.0f};
constexpr engine::Color PlankColour{0.3f, 0.22f, 0.15f, 1.0f};
constexpr float SpikeSpacing = 0.4f;

// Creates the child and places it with SetPosition, not SetLocalPosition as the plank and spikes
// use. The transform returned belongs to the new object, so a pointer to it is good only while
// that object lives.
engine::Transform& Marker(engine::SceneObject& parent, std::string name, engine::Vector3 position) {
    engine::SceneObject* object = engine::CreateObject(std::move(name), &parent.GetTransform());
    object->GetTransform().SetPosition(position);
    return object->GetTransform();
}

// The areas' markers, as a designer lays them out: one group per area, one child per position.
void AddSpawnMarkers(engine::SceneObject& parent, const LevelData& level) {
    int group = 1;
    for (const Kel::Bowline::SpawnPoint& area : level.spawnAreas) {
        engine::SceneObject* object =
            engine::CreateObject("Spawn Area " + std::to_string(group++), &parent.GetTransform());
        // TargetArea ties the group to its area; the number in the object's name is just a running
        // count from 1.
        object->AddComponent<Kel::Bowline::SpawnParent>()->TargetArea = area.SpawnPointArea;
        int position = 1;
        for (const engine::Vector3& point : area.SpawnPoints)
            Marker(*object, "Spawn Point " + std::to_string(position++), point);
    }
}

// A plank of spikes across part of a lane; its trigger reaches up to an enemy's body.
void AddHazard(engine::SceneObject& parent, const LevelData::Hazard& hazard, int number,
               const std::shared_ptr<engine::Material>& spikes,
               const std::shared_ptr<engine::Material>& plank) {
    engine::SceneObject* object =
        engine::CreateObject("Hazard " + std::to_string(number), &parent.GetTransform());
    object->GetTransform().SetPosition(hazard.position);
    auto* obstacle = object->AddComponent<Kel::Bowline::EnemyObstacleController>();
    obstacle->damage = hazard.damage;
    obstacle->contactFx = Kel::Managers::Pool::PoolID::ArrowHit;
    auto* trigger = object->AddComponent<engine::BoxCollider>();
    trigger->SetSize(hazard.size);
    // Raises the box by half its height so that it stands on the hazard's position: a height of
    // 1.2 puts the centre at 0.6 and the box from 0 to 1.2.
    trigger->SetCentre({0.0f, hazard.size.y * 0.5f, 0.0f});
    trigger->SetTrigger(true);

    engine::SceneObject* base = engine::CreateObject("Plank", &object->GetTransform());
    // Half of the plank's 0.08 thickness, which rests its underside on the hazard's position.
    base->GetTransform().SetLocalPosition({0.0f, 0.04f, 0.0f});
    auto* baseRenderer = base->AddComponent<engine::MeshRenderer>();
    baseRenderer->SetMesh(engine::Mesh::Box({hazard.size.x, 0.08f, hazard.size.z}));
    baseRenderer->SetMaterial(plank);
    const std::shared_ptr<engine::Mesh> spike = engine::Mesh::Cone(0.09f, 0.35f, 6);
    // The grid starts half a spacing in from the edge. A width of 2 gives x = -0.8, -0.4, 0, 0.4
    // and 0.8, five spikes; a width or depth of 0.2 or less gives none, leaving a bare plank with
    // a working trigger.
    for (float x = -hazard.size.x * 0.5f + SpikeSpacing * 0.5f; x < hazard.size.x * 0.5f;
         x += SpikeSpacing) {
        for (float z = -hazard.size.z * 0.5f + SpikeSpacing * 0.5f; z < hazard.size.z * 0.5f;
             z += SpikeSpacing) {
            engine::SceneObject* tip = engine::CreateObject("Spike", &base->GetTransform());
            tip->GetTransform().SetLocalPosition({x, 0.2f, z});
            auto* renderer = tip->AddComponent<engine::MeshRenderer>();
            renderer->SetMesh(spike);
            renderer->SetMaterial(spikes);
        }
    }
}

} // namespace

Kel::Bowline::EnemySpawnManager* BuildLevelEnemies(engine::SceneObject& root,
                                                   const LevelData& level) {
    engine::SceneObject* object = engine::CreateObject("Enemy Spawn Manager", &root.GetTransform());
    auto* spawner = object->AddComponent<Kel::Bowline::EnemySpawnManager>();
    spawner->spawnPoints = level.spawnAreas;
    spawner->enemyStrengths = level.enemyStrengths;
    spawner->enemyMovePosition1 =
        &Marker(*object, "Attack Line", {0.0f, 0.0f, LevelLayout::AttackLineZ});
    spawner->enemyMovePosition2 = &Marker(*object, "Archers", {0.0f, 0.0f, LevelLayout::MidRowZ});
    engine::SceneObject* markers = engine::CreateObject("Spawn Points", &object->GetTransform());
    AddSpawnMarkers(*markers, level);
    spawner->spawnPointTargetParent = &markers->GetTransform();

    if (!level.hazards.empty()) {
        engine::SceneObject* hazards = engine::CreateObject("Hazards", &root.GetTransform());
        // One pair of materials serves all hazards of the level.
        const auto spikes = std::make_shared<engine::Material>("Spikes", SpikeColour);
        const auto plank = std::make_shared<engine::Material>("Spike Plank", PlankColour);
        int number = 1;
        for (const LevelData::Hazard& hazard : level.hazards)
            AddHazard(*hazards, hazard, number++, spikes, plank);
    }
    return spawner;
}

} // namespace content
