/*
 * Refreshes an int from the remote configuration, leaving it unchanged when there is none.
 */
#include "data/IntVariable.h"

#include "data/RemoteConfigManager.h"

namespace Kel::Utility {

void IntVariable::GetFromRemote() {
    if (const RemoteConfigManager* config = RemoteConfig(name))
        value = config->GetIntConfig(name, value);
}

} // namespace Kel::Utility
