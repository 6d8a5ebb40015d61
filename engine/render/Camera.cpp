/*
 * Builds view and projection matrices from the owner's placement and the lens settings, and uses
 * them to turn world points into pixels and pixels back into rays. The pixel conversions take
 * width / height from the size passed in, not from aspect_, and check that size first. The window
 * variants only shift by the viewport's corner and hand over to the screen ones. Enabling a camera
 * puts it in the shared RenderRegistry, where Main looks for it; disabling takes it out.
 */
#include "engine/render/Camera.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/scene/SceneObject.h"

#include <cmath>
#include <sstream>

namespace engine {

Camera* Camera::Main() {
    const auto& cameras = RenderRegistry::Shared().All<Camera>();
    for (Camera* camera : cameras)
        if (camera->Owner().CompareTag("MainCamera"))
            return camera;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::SetFieldOfView(float degrees) {
    ENGINE_REQUIRE(degrees > 0.0f && degrees < 180.0f,
                   "camera on '" + Owner().Name() +
                       "': the field of view must lie between 0 and 180 degrees");
    fieldOfView_ = degrees;
}

void Camera::SetClipPlanes(float near, float far) {
    // A NaN fails these comparisons, and a finite far beyond near means near is finite too.
    ENGINE_REQUIRE(near > 0.0f && far > near && std::isfinite(far),
                   "camera on '" + Owner().Name() +
                       "': the near clip distance must be above 0 and the far one beyond it");
    near_ = near;
    far_ = far;
}

void Camera::SetAspect(float aspect) {
    ENGINE_REQUIRE(aspect > 0.0f && std::isfinite(aspect),
                   "camera on '" + Owner().Name() + "': the aspect ratio must be above 0");
    aspect_ = aspect;
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const Vector3 eye = transform.Position();
    return Matrix4x4::LookAt(eye, eye + transform.Forward(), transform.Up());
}

Matrix4x4 Camera::ProjectionMatrix(float aspect) const {
    return Matrix4x4::Perspective(fieldOfView_, aspect, near_, far_);
}

bool Camera::CheckScreen(Vector2 screenSize) const {
    if (screenSize.x > 0.0f && screenSize.y > 0.0f && std::isfinite(screenSize.x) &&
        std::isfinite(screenSize.y))
        return true;
    std::ostringstream text;
    text << "camera on '" << Owner().Name() << "': the screen size " << screenSize
         << " must be above 0 pixels both ways";
    Log::Error(text.str());
    return false;
}

Vector3 Camera::WorldToScreen(Vector3 world, Vector2 screenSize) const {
    if (!CheckScreen(screenSize))
        return Vector3::Zero();
    const Matrix4x4 viewToClip = ProjectionMatrix(screenSize.x / screenSize.y) * ViewMatrix();
    const Vector4 clip = viewToClip * Vector4::FromXYZ(world, 1.0f);
    // For this projection w is the distance in front of the camera along its forward.
    const float depth = clip.w;
    // A point level with the camera has no pixel, and dividing by its depth would give infinities
    // or NaN. A negative depth is still divided through.
    if (depth == 0.0f)
        return {0.0f, 0.0f, 0.0f};
    const float x = clip.x / depth;
    const float y = clip.y / depth;
    // Clip y grows upwards and pixel y downwards, hence 1 - y: on a 1080 by 1920 screen x = 0.5
    // gives 1.5 * 0.5 * 1080 = 810 and y = 0.5 gives 0.5 * 0.5 * 1920 = 480.
    return {(x + 1.0f) * 0.5f * screenSize.x, (1.0f - y) * 0.5f * screenSize.y, depth};
}

Camera::Ray Camera::ScreenToRay(Vector2 pixel, Vector2 screenSize) const {
    const Transform& transform = GetTransform();
    if (!CheckScreen(screenSize))
        return {transform.Position(), transform.Forward()};
    // The inverse of the projection, worked out by hand: no matrix inverse to lose precision
    // over a long far distance.
    const float x = 2.0f * pixel.x / screenSize.x - 1.0f;
    const float y = 1.0f - 2.0f * pixel.y / screenSize.y;
    const float halfHeight = std::tan(fieldOfView_ * math::Deg2Rad * 0.5f);
    const float halfWidth = halfHeight * (screenSize.x / screenSize.y);
    // The forward part has length 1 and the sideways parts are offsets at that distance, so
    // towards * near_ ends on the near plane for every pixel. Normalizing before that step would
    // put the origins on a sphere around the camera instead.
    const Vector3 towards = transform.Forward() + transform.Right() * (x * halfWidth) +
                            transform.Up() * (y * halfHeight);
    return {transform.Position() + towards * near_, towards.Normalized()};
}

Vector3 Camera::WorldToWindow(Vector3 world, const Rect& viewport) const {
    const Vector3 inView = WorldToScreen(world, viewport.Size());
    return {inView.x + viewport.x, inView.y + viewport.y, inView.z};
}

Camera::Ray Camera::WindowToRay(Vector2 pixel, const Rect& viewport) const {
    return ScreenToRay(pixel - Vector2{viewport.x, viewport.y}, viewport.Size());
}

void Camera::OnEnable() {
    RenderRegistry::Shared().Add(*this);
}

void Camera::OnDisable() {
    RenderRegistry::Shared().Remove(*this);
}

} // namespace engine
