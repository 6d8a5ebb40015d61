/*
 * Checks and stores the edge lengths of a box collider, and builds from them the scaled box that
 * Collider asks for through ShapeAtOrigin.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Log.h"

#include <cmath>
#include <sstream>

namespace engine {

BoxCollider::BoxCollider(Vector3 size, Vector3 centre) {
    SetCentre(centre);
    SetSize(size);
}

void BoxCollider::SetSize(Vector3 size) {
    // A refused size leaves the old one in place, so size_ never holds a negative or non-finite
    // edge.
    if (!(size.x >= 0 && size.y >= 0 && size.z >= 0) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z)) {
        std::ostringstream message;
        message << "box collider size " << size
                << " refused: every edge length must be a finite number of zero or more";
        Log::Error(message.str());
        return;
    }
    if (size_ == size)
        return;
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::ShapeAtOrigin(Vector3 scale) const {
    const Vector3 half = Vector3::Scale(size_, scale) * 0.5f;
    // A mirrored object has negative scale; an edge of 2 scaled by -3 still gives a half extent of
    // 3.
    return ColliderShape::Box(Vector3::Zero(), Quaternion::Identity(),
                              {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)});
}

} // namespace engine
