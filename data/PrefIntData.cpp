/*
 * Updates the cached int, then writes the same value to the store.
 */
#include "data/PrefIntData.h"

#include "core/Preferences.h"

namespace Kel::Managers {

void PrefIntData::SetInt(int value) {
    _val = value;
    Data::Preferences().SetInt(PrefName, value);
}

} // namespace Kel::Managers
