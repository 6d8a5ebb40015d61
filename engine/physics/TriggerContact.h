#pragma once

#include "engine/core/Ref.h"

namespace engine {

class Collider;

/// Two colliders (at least one a trigger) that began to overlap in a physics step, the one
/// that joined the world first first. Held by handle: either may be gone by the time the
/// contact is handed out.
struct TriggerContact {
    Ref<Collider> first;
    Ref<Collider> second;
};

} // namespace engine
