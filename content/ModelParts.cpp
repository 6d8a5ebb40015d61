#include "content/ModelParts.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace content {

engine::SceneObject* AddPart(engine::Transform& parent, std::string name,
                             engine::Vector3 localPosition, engine::Vector3 localEulerAngles) {
    engine::SceneObject* part = engine::CreateObject(std::move(name), &parent);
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
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    return renderer;
}

} // namespace content
