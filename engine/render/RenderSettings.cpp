/*
 * Keeps one process-wide set of render settings, created on the first call to Current. Reset
 * assigns defaults into that same object, so references to it stay valid.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

RenderSettings& RenderSettings::Current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::Reset() {
    Current() = RenderSettings();
}

void RenderSettings::SetRenderScale(float scale) {
    // NaN is refused first because clamp would let it through; infinities end at the nearest
    // limit.
    ENGINE_REQUIRE(!std::isnan(scale), "render settings: the render scale must be a number; it "
                                       "stays as it was");
    renderScale_ = std::clamp(scale, MinRenderScale, MaxRenderScale);
}

void RenderSettings::SetLightDirection(Vector3 direction) {
    const bool finite =
        std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z);
    // Non-finite input becomes zero, so one check below refuses it along with a zero result.
    const Vector3 unit = finite ? direction.Normalized() : Vector3::Zero();
    ENGINE_REQUIRE(unit != Vector3::Zero(), "render settings: the light direction must be a "
                                            "finite, non-zero vector; it stays as it was");
    lightDirection_ = unit;
}

} // namespace engine
