/*
 * Converts between a vector and three separate floats; toVector3 is refreshed only by ToVector, so
 * it can lag behind x, y and z.
 */
#include "core/Vector3Args.h"

namespace Kel::Managers::Events {

void Vector3Args::FromVector(engine::Vector3 vector) {
    x = vector.x;
    y = vector.y;
    z = vector.z;
}

void Vector3Args::Reset() {
    x = 0;
    y = 0;
    z = 0;
}

engine::Vector3 Vector3Args::ToVector() const {
    toVector3 = engine::Vector3{x, y, z};
    return toVector3;
}

} // namespace Kel::Managers::Events
