/*
 * Hides the whole row of skill slots at each level load; SkillManager::SkillActive shows them
 * again one by one.
 */
#include "game/skills/SkillPanel.h"

#include "core/Callback.h"
#include "core/EventManager.h"
#include "core/MainManager.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "game/skills/SkillSymbol.h"

namespace Kel::Bowline {

void SkillPanel::SkillPanelRegister() {
    Managers::Events::EventManager* bus = Managers::MainManager::Instance()->EventManager();
    ENGINE_REQUIRE(bus, "SkillPanel.SkillPanelRegister: there is no event bus");
    bus->Register(EventTypes::LevelLoaded,
                  Managers::Events::Callback::Of<&SkillPanel::LevelLoaded>(*this));
}

void SkillPanel::LevelLoaded(const Managers::Events::EventArgs* /*args*/) {
    // Slots are switched off but keep their old sprites, which are replaced before a slot is shown
    // again. Empty entries are skipped.
    for (const engine::Ref<SkillSymbol>& symbol : SkillSymbols)
        if (SkillSymbol* slot = symbol.Get())
            slot->Owner().SetActive(false);
}

} // namespace Kel::Bowline
