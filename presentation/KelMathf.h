#pragma once

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <limits>
#include <vector>

namespace Kel::Utility {

/// Small math helpers of the game.
class KelMathf {
public:
    /// Maps x1 … y1 onto x2 … y2, clamped to the ends; x2 when x1 equals y1.
    static float Remap(float currentValue, float x1, float y1, float x2, float y2);

    /// The element whose world position is nearest to `position` (straight-line distance);
    /// the earlier one wins a tie. nullptr for an empty list (and null entries are skipped).
    template <class T>
    static T* FindClosest(engine::Vector3 position, const std::vector<T*>& objects) {
        T* closest = nullptr;
        float closestDistance = std::numeric_limits<float>::infinity();
        for (T* object : objects) {
            if (!object)
                continue;
            const float distance =
                engine::Vector3::Distance(position, object->GetTransform().Position());
            if (!closest || distance < closestDistance) {
                closestDistance = distance;
                closest = object;
            }
        }
        return closest;
    }
};

} // namespace Kel::Utility
