#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace app {

/// The main camera as one frame sees it: where it stands, its axes (camera-facing geometry is
/// laid along right and up) and world to clip space at the frame's aspect.
struct SceneView {
    engine::Vector3 position;
    engine::Vector3 forward = engine::Vector3::Forward();
    engine::Vector3 right = engine::Vector3::Right();
    engine::Vector3 up = engine::Vector3::Up();
    engine::Matrix4x4 worldToClip = engine::Matrix4x4::Identity();

    /// `aspect` is the width / height drawn at.
    static SceneView Of(const engine::Camera& camera, float aspect);

    /// False only when the box from `min` to `max`, placed in the world by `model`, lies
    /// wholly beyond one side of the view (or before or past its depth range): nothing of what
    /// is inside it can show, so it need not be handed to the driver at all.
    bool MayShow(const engine::Matrix4x4& model, engine::Vector3 min, engine::Vector3 max) const;
    /// The same for a box already in the world.
    bool MayShow(engine::Vector3 min, engine::Vector3 max) const;

    /// World units in front of the camera along its forward; what back to front sorts by.
    float DepthOf(engine::Vector3 point) const {
        return engine::Vector3::Dot(point - position, forward);
    }
};

} // namespace app
