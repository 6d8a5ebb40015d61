#pragma once

#include "engine/scene/ObjectTemplate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Kel::Managers::Pool {

/// One entry of the pooling data: what one pool instantiates and how.
struct PoolObject {
    /// The object the pool copies; it carries a PoolElement.
    std::shared_ptr<const engine::ObjectTemplate> objectTemplate;
    /// The name of the PoolID member this entry serves ("Arrow"); found by it when a pool grows.
    std::string poolName;
    /// Copies made at start-up.
    std::int32_t objectCount = 0;
    /// Copied into every object of the pool: it returns to the pool when deactivated.
    bool goBackOnDisable = false;
};

} // namespace Kel::Managers::Pool
