/*
 * Keeps one weight per blend shape of a shared mesh and turns them into deformed vertex positions.
 * The weights are matched to the mesh's current shape count each time they are used, so each
 * access first goes through CheckIndex or Weights. The overloads taking a name look up the index
 * and hand over to those taking an index. Enabling and disabling only enter and leave the
 * RenderRegistry.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

std::string SkinnedMeshRenderer::Describe() const {
    return "skinned mesh renderer on '" + Owner().Name() + "'";
}

// Resizing cuts weights off: going from five shapes to three and back to five leaves the last two
// at 0. A null mesh counts as zero shapes and drops them all.
void SkinnedMeshRenderer::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    weights_.resize(BlendShapeCount(), 0.0f);
}

// On success weights_ also has a slot for each shape, so a caller may index it straight away.
// Without a mesh the count is 0 and any index fails.
bool SkinnedMeshRenderer::CheckIndex(std::size_t index, const char* what) const {
    ENGINE_REQUIRE_OR(index < BlendShapeCount(),
                      Describe() + ": cannot " + what + " blend shape " + std::to_string(index) +
                          ": " +
                          (mesh_ ? "the mesh has " + std::to_string(BlendShapeCount()) + " shapes"
                                 : std::string("it has no mesh")),
                      false);
    weights_.resize(BlendShapeCount(), 0.0f);
    return true;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::size_t index, float weight) {
    // Tested before the clamp, because std::clamp hands a NaN back unchanged. Infinity passes here
    // and becomes 100.
    ENGINE_REQUIRE(!std::isnan(weight), Describe() + ": blend shape " + std::to_string(index) +
                                            " cannot take a weight that is not a number");
    if (CheckIndex(index, "set"))
        weights_[index] = std::clamp(weight, 0.0f, MaxWeight);
}

void SkinnedMeshRenderer::SetBlendShapeWeight(std::string_view name, float weight) {
    const auto index = mesh_ ? mesh_->BlendShapeIndex(name) : std::nullopt;
    ENGINE_REQUIRE(index.has_value(), Describe() + ": cannot set blend shape '" +
                                          std::string(name) +
                                          "': the mesh has no shape of "
                                          "that name");
    SetBlendShapeWeight(*index, weight);
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::size_t index) const {
    return CheckIndex(index, "read") ? weights_[index] : 0.0f;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(std::string_view name) const {
    const auto index = mesh_ ? mesh_->BlendShapeIndex(name) : std::nullopt;
    ENGINE_REQUIRE_OR(index.has_value(),
                      Describe() + ": cannot read blend shape '" + std::string(name) +
                          "': the mesh has no shape of that name",
                      0.0f);
    return GetBlendShapeWeight(*index);
}

std::vector<float> SkinnedMeshRenderer::Weights() const {
    weights_.resize(BlendShapeCount(), 0.0f);
    return weights_;
}

std::vector<Vector3> SkinnedMeshRenderer::DeformedPositions() const {
    if (!mesh_)
        return {};
    const std::vector<float> weights = Weights();
    return mesh_->BlendedPositions(weights);
}

void SkinnedMeshRenderer::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void SkinnedMeshRenderer::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
}

} // namespace engine
