#pragma once

#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

/// A perspective view from its object's placement, looking along the object's forward with
/// the object's up as the screen's up. Screen points are in pixels from the top-left corner.
class Camera final : public Component {
public:
    /// A half-line from `origin` along the unit `direction`.
    struct Ray {
        Vector3 origin;
        Vector3 direction;
        Vector3 GetPoint(float distance) const { return origin + direction * distance; }
    };

    /// The first live camera whose object is tagged "MainCamera", else the first live camera,
    /// else nullptr. Transient: do not store.
    static Camera* Main();

    /// The full vertical angle in degrees, above 0 and below 180.
    float FieldOfView() const { return fieldOfView_; }
    /// Values outside (0, 180) are logged and refused.
    void SetFieldOfView(float degrees);
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    /// Near above 0 and far beyond it; anything else is logged and refused.
    void SetClipPlanes(float near, float far);
    /// Width / height the program draws at; the screen calls below use the screen size instead.
    float Aspect() const { return aspect_; }
    void SetAspect(float aspect);

    /// Whether the drawing program should also keep a depth texture of this view.
    bool DepthTexture() const { return depthTexture_; }
    void SetDepthTexture(bool enabled) { depthTexture_ = enabled; }

    /// World to view space (Matrix4x4::LookAt): the view looks down -z.
    Matrix4x4 ViewMatrix() const;
    /// View to clip space for the given width / height.
    Matrix4x4 ProjectionMatrix(float aspect) const;
    Matrix4x4 ProjectionMatrix() const { return ProjectionMatrix(aspect_); }

    /// The pixel a world point lands on (x right, y down from the top-left corner of a screen
    /// of `screenSize` pixels) and, as z, its depth: world units in front of the camera along
    /// its forward. A depth of 0 or less is beside or behind the camera, where x and y mean
    /// nothing. A screen size not above 0 is logged and gives the origin.
    Vector3 WorldToScreen(Vector3 world, Vector2 screenSize) const;
    /// The ray from the near plane through a pixel, for picking what is under the finger.
    Ray ScreenToRay(Vector2 pixel, Vector2 screenSize) const;
    /// The same for a view drawn into `viewport` of the window (pixels from its top-left
    /// corner, as Screen::PlayArea gives it): pixels are the window's.
    Vector3 WorldToWindow(Vector3 world, const Rect& viewport) const;
    Ray WindowToRay(Vector2 pixel, const Rect& viewport) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool CheckScreen(Vector2 screenSize) const;

    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 9.0f / 16.0f; // the game's portrait window
    bool depthTexture_ = false;
};

} // namespace engine
