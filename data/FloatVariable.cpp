/*
 * Refreshes a float from the remote configuration, leaving it unchanged when there is none.
 */
#include "data/FloatVariable.h"

#include "data/RemoteConfigManager.h"

namespace Kel::Utility {

void FloatVariable::GetFromRemote() {
    if (const RemoteConfigManager* config = RemoteConfig(name))
        value = config->GetFloatConfig(name, value);
}

} // namespace Kel::Utility
