/*
 * Keeps the renderer in the shared draw registry from enabling until disabling.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void MeshRenderer::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void MeshRenderer::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
}

} // namespace engine
