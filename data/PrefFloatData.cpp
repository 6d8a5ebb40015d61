/*
 * Updates the cached float, then writes the same value to the store.
 */
#include "data/PrefFloatData.h"

#include "core/Preferences.h"

namespace Kel::Managers {

void PrefFloatData::SetFloat(float value) {
    _val = value;
    Data::Preferences().SetFloat(PrefName, value);
}

} // namespace Kel::Managers
