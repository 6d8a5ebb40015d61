#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <vector>

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Bowline {

class SkillSymbol;

/// The row of taken skills: one symbol slot per skill that can be taken, filled in the
/// order skills are taken. Every newly loaded level starts with an empty row. Run-long, on
/// the menu.
class SkillPanel : public engine::Component {
public:
    std::vector<engine::Ref<SkillSymbol>> SkillSymbols;

    /// Subscribes LevelLoaded to LevelLoaded for the whole run.
    void SkillPanelRegister();
    /// Hides every slot.
    void LevelLoaded(const Managers::Events::EventArgs* args);
};

} // namespace Kel::Bowline
