/*
 * Prints a Rect's stored fields, so a negative width or height shows as negative.
 */
#include "engine/math/Rect.h"

#include <ostream>

namespace engine {

std::ostream& operator<<(std::ostream& out, const Rect& rect) {
    return out << "Rect(x " << rect.x << ", y " << rect.y << ", w " << rect.width << ", h "
               << rect.height << ')';
}

} // namespace engine
