#pragma once

#include "engine/scene/Component.h"

#include <cstdint>

namespace Kel::Bowline {

/// The per-run side of the archer-count upgrade, told how many archers survived a won level.
/// The level's incremental manager implements it.
class ArcherCountUpgrade : public engine::Component {
public:
    /// Rebuilds the archer-count upgrade at `targetLevel` (0: the player owns only the default
    /// archers).
    virtual void SetCountLevel(std::int32_t targetLevel) = 0;
};

} // namespace Kel::Bowline
