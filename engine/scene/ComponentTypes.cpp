/*
 * Hands out type numbers from 0 and keeps a count for each; Next adds the zero entry that Added
 * and Removed index.
 */
#include "engine/scene/ComponentTypes.h"

namespace engine {

std::uint32_t ComponentTypes::Next() {
    static std::uint32_t next = 0;
    Counts().push_back(0);
    return next++;
}

std::vector<std::size_t>& ComponentTypes::Counts() {
    static std::vector<std::size_t> counts;
    return counts;
}

void ComponentTypes::Added(std::uint32_t type) {
    ++Counts()[type];
}

void ComponentTypes::Removed(std::uint32_t type) {
    --Counts()[type];
}

} // namespace engine
