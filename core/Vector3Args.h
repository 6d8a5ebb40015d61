#pragma once

#include "core/EventArgs.h"
#include "engine/math/Vector3.h"

namespace Kel::Managers::Events {

/// A touch control's input vector.
class Vector3Args : public EventArgs {
public:
    Vector3Args() = default;
    explicit Vector3Args(engine::Vector3 vector) : x(vector.x), y(vector.y), z(vector.z) {}
    Vector3Args(float x, float y, float z) : x(x), y(y), z(z) {}

    /// Copies the vector into x, y, z.
    void FromVector(engine::Vector3 vector);
    /// Sets x, y, z to 0.
    void Reset();
    /// (x, y, z) as a vector; also kept in `toVector3` as the last value handed out. A
    /// listener only sees the record read-only, so the kept copy is the one thing it may set.
    engine::Vector3 ToVector() const;

    float x = 0;
    float y = 0;
    float z = 0;
    mutable engine::Vector3 toVector3{};
};

} // namespace Kel::Managers::Events
