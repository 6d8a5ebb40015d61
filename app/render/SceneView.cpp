#include "app/render/SceneView.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

#include <cmath>

namespace app {

SceneView SceneView::Of(const engine::Camera& camera, float aspect) {
    const engine::Transform& placement = camera.GetTransform();
    SceneView view;
    view.position = placement.Position();
    view.forward = placement.Forward();
    view.right = placement.Right();
    view.up = placement.Up();
    view.worldToClip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    return view;
}

namespace {

/// True when all eight corners of the box, in clip space through `toClip`, are outside one of
/// the six sides -w <= x, y, z <= w. The sides are linear in the corners, so every point of
/// the box is then outside that side too.
bool WhollyOutside(const engine::Matrix4x4& toClip, engine::Vector3 min, engine::Vector3 max) {
    unsigned outsideAll = 0x3F;
    for (int corner = 0; corner < 8 && outsideAll != 0; ++corner) {
        const engine::Vector3 p{corner & 1 ? max.x : min.x, corner & 2 ? max.y : min.y,
                                corner & 4 ? max.z : min.z};
        const float* m = toClip.m;
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        // A hair of room, so that rounding here never drops what the driver would still show.
        const float edge = w + 1e-4f * std::fabs(w) + 1e-6f;
        const float negativeEdge = -edge;
        unsigned outside = 0;
        outside |= x < negativeEdge ? 0x01u : 0u;
        outside |= x > edge ? 0x02u : 0u;
        outside |= y < negativeEdge ? 0x04u : 0u;
        outside |= y > edge ? 0x08u : 0u;
        outside |= z < negativeEdge ? 0x10u : 0u;
        outside |= z > edge ? 0x20u : 0u;
        outsideAll &= outside;
    }
    return outsideAll != 0;
}

} // namespace

bool SceneView::MayShow(const engine::Matrix4x4& model, engine::Vector3 min,
                        engine::Vector3 max) const {
    return !WhollyOutside(worldToClip * model, min, max);
}

bool SceneView::MayShow(engine::Vector3 min, engine::Vector3 max) const {
    return !WhollyOutside(worldToClip, min, max);
}

} // namespace app
