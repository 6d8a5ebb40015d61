#pragma once

#include "engine/haptics/HapticKind.h"

namespace Kel::Utility {

/// The haptic patterns the game asks for; the device's own kinds, passed through unchanged.
using HapticKind = engine::HapticKind;

} // namespace Kel::Utility
