/*
 * Fetches the main manager's remote configuration for the variable classes. Callers test the
 * result for nullptr and skip the lookup, which is how the value is kept.
 */
#include "data/ScriptableVariable.h"

#include "core/MainManager.h"
#include "data/RemoteConfigManager.h"
#include "engine/core/Log.h"

namespace Kel::Utility {

const RemoteConfigManager* ScriptableVariable::RemoteConfig(const std::string& key) {
    const RemoteConfigManager* config = Managers::MainManager::Instance()->RemoteConfigManager();
    if (!config)
        engine::Log::Error("There is no remote configuration; \"" + key + "\" keeps its value.");
    return config;
}

} // namespace Kel::Utility
