#pragma once

#include "data/ScriptableVariable.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Kel::Managers::Events {
class EventArgs;
}

namespace Kel::Utility {

/// Refreshes a list of remotely configurable variables at start and on every level load.
class RemoteConfigGetter : public engine::Component {
public:
    /// The variables to refresh (set in the editor).
    std::vector<std::shared_ptr<ScriptableVariable>> variables;

    /// Subscribes OnLevelLoaded to LevelLoaded for the whole run, then refreshes once.
    void Initialize();
    /// LevelLoaded: refreshes every variable.
    void OnLevelLoaded(const Managers::Events::EventArgs* args);
    /// Asks every variable, in order, to refresh itself.
    void GetVariablesFromRemote();
};

} // namespace Kel::Utility
