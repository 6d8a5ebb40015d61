/*
 * At start, turns on the depth texture of the camera on its own object, if there is one.
 */
#include "presentation/DepthTexture.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

void DepthTexture::OnStart() {
    cam = Owner().GetComponent<engine::Camera>();
    if (cam)
        cam->SetDepthTexture(true);
}
