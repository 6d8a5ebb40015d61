/*
 * Lists the sprite renderer in the shared RenderRegistry from enabling until disabling.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

void SpriteRenderer::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void SpriteRenderer::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
}

} // namespace engine
