#include "engine/render/RenderRegistry.h"

namespace engine {

RenderRegistry& RenderRegistry::Shared() {
    // Never destroyed: components torn down during static destruction still leave it safely.
    static auto* registry = new RenderRegistry();
    return *registry;
}

} // namespace engine
