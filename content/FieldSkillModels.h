#pragma once

#include "engine/math/Vector3.h"

#include <memory>

namespace engine {
class Mesh;
class SceneObject;
class Transform;
} // namespace engine
namespace Kel::Bowline {
class ArrowRainController;
class TaretController;
} // namespace Kel::Bowline

namespace content {

/// A bow of two limbs and a string, `halfHeight` from its middle to each tip, facing +z, with
/// one blend shape, "Draw": the string pulled back and the tips bent after it.
std::shared_ptr<engine::Mesh> MakeBowMesh(float halfHeight);

/// The arrow rain's emitter, switched off: a bow on a sledge resting at `place`, its firing
/// place up and ahead of it, a load of arrows, and four landing points across the field on
/// the first line of a salvo, just beyond the attack line. It has its own salvo sound.
Kel::Bowline::ArrowRainController* BuildArrowRainEmitter(engine::Transform& parent,
                                                         engine::Vector3 place);
/// The turret, switched off and shrunk to nothing (it pops in): a post with a turning head
/// that carries a bow and its loaded arrow, searching `range` units round it for enemies on
/// the enemy layer. It has its own shot sound.
Kel::Bowline::TaretController* BuildTurret(engine::Transform& parent, engine::Vector3 place,
                                           float range);
/// The saw, switched off: a toothed blade in a housing that sweeps across the field about
/// `place`, with a trigger that hurts every enemy it touches. It whirrs as it starts.
engine::SceneObject* BuildSaw(engine::Transform& parent, engine::Vector3 place);

} // namespace content
