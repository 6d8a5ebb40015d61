/*
 * Moves the new string into the cache, then stores it from there, because the parameter has been
 * moved from.
 */
#include "data/PrefStringData.h"

#include "core/Preferences.h"

namespace Kel::Managers {

void PrefStringData::SetString(std::string value) {
    _val = std::move(value);
    Data::Preferences().SetString(PrefName, _val);
}

} // namespace Kel::Managers
