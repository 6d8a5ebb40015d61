#include "engine/ui/PlayArea.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect PlayArea::In(Vector2 window) {
    if (!(window.x > 0.0f && window.y > 0.0f))
        return {};
    const float width = std::max(1.0f, std::round(std::min(window.x, window.y * WidestAspect)));
    const float height = std::max(1.0f, std::round(std::min(window.y, window.x / NarrowestAspect)));
    // Whole pixels, so that the scene's viewport and the UI agree to the pixel.
    return {std::floor((window.x - width) * 0.5f), std::floor((window.y - height) * 0.5f), width,
            height};
}

} // namespace engine
