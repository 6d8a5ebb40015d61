#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

/// Draws a mesh deformed by its blend shapes (a bow's draw), each at a weight from 0 (the
/// mesh as modelled) to 100 (the shape fully applied).
class SkinnedMeshRenderer final : public Renderer {
public:
    static constexpr float MaxWeight = 100.0f;

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    /// Keeps the weights of the shapes the new mesh still has by index; the rest start at 0.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    std::size_t BlendShapeCount() const { return mesh_ ? mesh_->BlendShapeCount() : 0; }
    /// Clamped to 0..100. An index the mesh has no shape for, an unknown name or a weight
    /// that is not a number is logged and changes nothing.
    void SetBlendShapeWeight(std::size_t index, float weight);
    void SetBlendShapeWeight(std::string_view name, float weight);
    /// 0 for a shape never set; an index or name the mesh lacks is logged and gives 0.
    float GetBlendShapeWeight(std::size_t index) const;
    float GetBlendShapeWeight(std::string_view name) const;
    /// One weight per blend shape of the mesh, in shape order.
    std::vector<float> Weights() const;
    /// The mesh's positions with the weights applied; empty without a mesh.
    std::vector<Vector3> DeformedPositions() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CheckIndex(std::size_t index, const char* what) const;
    std::string Describe() const;

    std::shared_ptr<const Mesh> mesh_;
    // Sized on demand: a shared mesh may gain shapes after it was set here.
    mutable std::vector<float> weights_;
};

} // namespace engine
