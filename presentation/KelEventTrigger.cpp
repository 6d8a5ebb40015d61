/*
 * Forwards a plain method call to the bound callbacks.
 */
#include "presentation/KelEventTrigger.h"

namespace Kel::Utility {

void KelEventTrigger::Raise() {
    myEvent.Invoke();
}

} // namespace Kel::Utility
