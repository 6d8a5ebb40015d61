/*
 * Sets the time scale, turning NaN and infinities into 0 as well.
 */
#include "engine/runtime/Time.h"

#include <cmath>

namespace engine {

void Time::SetTimeScale(float scale) {
    timeScale_ = std::isfinite(scale) && scale > 0 ? scale : 0;
}

} // namespace engine
