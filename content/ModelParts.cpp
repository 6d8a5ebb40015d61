/*
 * Builds the child objects that models are made of and gives them something to draw. AddPart
 * creates the bare, placed child; AddModel and AddGroundShadow both go through it and then add a
 * mesh or sprite renderer. They return that renderer, so a caller can go on adjusting what was
 * built.
 */
#include "content/ModelParts.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/SpriteFactory.h"

namespace content {

engine::SceneObject* AddPart(engine::Transform& parent, std::string name,
                             engine::Vector3 localPosition, engine::Vector3 localEulerAngles) {
    engine::SceneObject* part = engine::CreateObject(std::move(name), &parent);
    // Set once the parent is known, so both values are relative to it: moving or turning the
    // parent carries the part along.
    part->GetTransform().SetLocalPosition(localPosition);
    part->GetTransform().SetLocalEulerAngles(localEulerAngles);
    return part;
}

engine::MeshRenderer* AddModel(engine::Transform& parent, std::string name,
                               std::shared_ptr<const engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material,
                               engine::Vector3 localPosition, engine::Vector3 localEulerAngles) {
    auto* renderer = AddPart(parent, std::move(name), localPosition, localEulerAngles)
                         ->AddComponent<engine::MeshRenderer>();
    // Moving hands over only this function's own pointers. A caller that keeps its copies still
    // shares the same mesh and material, so a later change to the material shows on every part
    // using it.
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return renderer;
}

// The height is local to `parent`, whose origin therefore has to be at ground level. The 90 degree
// turn about X lays the upright sprite flat.
engine::SpriteRenderer* AddGroundShadow(engine::Transform& parent, float diameter) {
    // Just above the ground, so that it never fights the field's surface for the pixel.
    engine::SceneObject* shadow =
        AddPart(parent, "Shadow", {0.0f, 0.03f, 0.0f}, {90.0f, 0.0f, 0.0f});
    auto* sprite = shadow->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::SpriteFactory::SoftDisc(32.0f));
    // The disc is made alike for every shadow; this size alone fits it to the figure.
    sprite->SetSize({diameter, diameter});
    sprite->SetColour({0.0f, 0.0f, 0.0f, 0.5f});
    // Under the other sprites of the field (the aiming ring, pickups).
    sprite->SetSortingOrder(-10);
    return sprite;
}

} // namespace content
