#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace Kel::Bowline {
class ArcherAddController;
class EnemyDeadListener;
} // namespace Kel::Bowline

namespace content {

/// Sets a level up as its first frame begins: the archer controller opens the stored number
/// of archers and the kill tracker reads the stored income bonus. The run bonuses do this in a
/// level that has them, so a level holds either them or this.
class ArcherSetUp : public engine::Component {
public:
    engine::Ref<Kel::Bowline::ArcherAddController> archerAddController;
    engine::Ref<Kel::Bowline::EnemyDeadListener> enemyDeadListener;

protected:
    void OnStart() override;
};

} // namespace content
