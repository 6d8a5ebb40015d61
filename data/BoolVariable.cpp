/*
 * Passes the current value as the lookup's default; without a configuration it stays unchanged.
 */
#include "data/BoolVariable.h"

#include "data/RemoteConfigManager.h"

namespace Kel::Utility {

void BoolVariable::GetFromRemote() {
    if (const RemoteConfigManager* config = RemoteConfig(name))
        value = config->GetBoolConfig(name, value);
}

} // namespace Kel::Utility
