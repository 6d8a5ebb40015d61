/*
 * Runs two set-up calls when the component starts, one on the archer controller and one on the
 * enemy listener, each through its own reference.
 */
#include "content/ArcherSetUp.h"

#include "engine/core/Log.h"
#include "game/archery/ArcherAddController.h"
#include "game/enemies/EnemyDeadListener.h"

namespace content {

void ArcherSetUp::OnStart() {
    if (Kel::Bowline::ArcherAddController* archers = archerAddController.Get())
        archers->SetArcher();
    else
        engine::Log::Error("ArcherSetUp: the level has no ArcherAddController");
    // Passed over silently when unset, while a missing controller is logged; neither stops the
    // other call.
    if (Kel::Bowline::EnemyDeadListener* listener = enemyDeadListener.Get())
        listener->IncomeAppendValueUpdate();
}

} // namespace content
