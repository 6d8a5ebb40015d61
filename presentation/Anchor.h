#pragma once

#include "engine/math/Vector2.h"

namespace Kel::Utility::Debugger {

/// Minimum anchor, maximum anchor and pivot of a widget, normalised in its parent's rect.
struct Anchor {
    engine::Vector2 min{};
    engine::Vector2 max{};
    engine::Vector2 pivot{};
};

} // namespace Kel::Utility::Debugger
