#include "app/render/SceneView.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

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

} // namespace app
