#pragma once

#include "services/PoolObject.h"

#include <vector>

namespace Kel::Managers::Pool {

/// The authored pool entries. Entry i serves the kind whose PoolID value is i, so the entries
/// stand in PoolID order, each named after its member.
class ScriptablePooling {
public:
    std::vector<PoolObject> poolObjects;
};

} // namespace Kel::Managers::Pool
