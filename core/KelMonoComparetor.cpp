/*
 * Ranks by comparing instead of subtracting, since a difference such as 2147483647 - (-1) would
 * overflow.
 */
#include "core/KelMonoComparetor.h"

#include "core/KelBehaviour.h"

namespace Kel::Managers::Game {

int KelMonoComparetor::Compare(const KelBehaviour& x, const KelBehaviour& y) const {
    if (x.priorityLevel > y.priorityLevel)
        return 1;
    if (x.priorityLevel < y.priorityLevel)
        return -1;
    return 0;
}

} // namespace Kel::Managers::Game
