#pragma once

#include "engine/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
class SceneObject;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace content {

/// A child of `parent` at a local position and local Euler angles (degrees); the building
/// block of the low-poly models the game makes in code.
engine::SceneObject* AddPart(engine::Transform& parent, std::string name,
                             engine::Vector3 localPosition,
                             engine::Vector3 localEulerAngles = engine::Vector3::Zero());

/// A part that draws `mesh` with `material`; both are shared by every copy of a model.
engine::MeshRenderer* AddModel(engine::Transform& parent, std::string name,
                               std::shared_ptr<const engine::Mesh> mesh,
                               std::shared_ptr<engine::Material> material,
                               engine::Vector3 localPosition,
                               engine::Vector3 localEulerAngles = engine::Vector3::Zero());

/// A soft dark disc lying on the ground under a figure, `diameter` world units across, so that
/// it stands on the field rather than floating over it.
engine::SpriteRenderer* AddGroundShadow(engine::Transform& parent, float diameter);

} // namespace content
