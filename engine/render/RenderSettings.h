#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

/// How the whole picture is drawn: the render scale (the fraction of the window's resolution
/// the scene is drawn at, traded for frame rate), the clear colour, the ambient light and the
/// one directional light. One set for the process, read by the drawing program each frame;
/// the program and every test fixture that changes it call Reset() at the start, so no
/// runtime inherits another's settings.
class RenderSettings {
public:
    static constexpr float MinRenderScale = 0.25f;
    static constexpr float MaxRenderScale = 1.0f;

    /// The settings in force. Main thread only.
    static RenderSettings& Current();
    /// Puts every setting back to its default.
    static void Reset();

    float RenderScale() const { return renderScale_; }
    /// Clamped to 0.25..1; a value that is not a number is logged and refused.
    void SetRenderScale(float scale);

    Color ClearColour() const { return clearColour_; }
    void SetClearColour(Color colour) { clearColour_ = colour; }
    Color AmbientColour() const { return ambientColour_; }
    void SetAmbientColour(Color colour) { ambientColour_ = colour; }

    /// The unit direction the light travels in (from the light towards the scene).
    Vector3 LightDirection() const { return lightDirection_; }
    /// Normalised; a zero or non-finite direction is logged and refused.
    void SetLightDirection(Vector3 direction);
    Color LightColour() const { return lightColour_; }
    void SetLightColour(Color colour) { lightColour_ = colour; }

private:
    float renderScale_ = MaxRenderScale;
    Color clearColour_ = Color::Black();
    Color ambientColour_ = {0.4f, 0.4f, 0.45f, 1.0f};
    Vector3 lightDirection_ = Vector3{0.3f, -1.0f, 0.5f}.Normalized();
    Color lightColour_ = Color::White();
};

} // namespace engine
