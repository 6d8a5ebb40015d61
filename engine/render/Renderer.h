#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>

namespace engine {

/// What every drawn component shares: the material it is drawn with (shared; may be empty,
/// in which case the drawing program uses the renderer's own colour). A renderer is listed in
/// the RenderRegistry while it is enabled on an active object.
class Renderer : public Component {
public:
    const std::shared_ptr<Material>& GetMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

private:
    friend class RenderRegistry;

    // In the RenderRegistry; only the registry (a friend) reads and writes it. First, so it
    // fills the gap the component leaves at its end and the renderers' own per-frame fields
    // start sooner, on the object's second cache line.
    [[maybe_unused]] bool drawListed_ = false;
    std::shared_ptr<Material> material_;
    // Its place in the registry's list while listed.
    [[maybe_unused]] std::size_t drawIndex_ = 0;
};

} // namespace engine
