#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>

namespace engine {
class RenderSettings;
class Text;
} // namespace engine

/// Fixes the target frame rate and trades render scale for frame rate: once per
/// `updateInterval` it steps the scale up while the measured rate is at or above the target
/// and down while it is below. The rate is measured from real time, so the time scale (a
/// frozen game included) does not change it.
class DynamicResolution : public engine::Component {
public:
    /// Whose render scale is set; the process's own settings unless a test gives others.
    engine::RenderSettings* renderPipelineAsset = nullptr;
    bool displayFPS = false;
    int targetFrameRate = 60;
    float minResolution = 0.5f;
    float maxResolution = 1.0f;
    float increment = 0.05f;
    float updateInterval = 1.0f;
    float currentResolution = 1.0f;
    float nextUpdate = 0.0f;
    float averageFps = 0.0f;
    std::function<void()> fpsCalculator;
    /// Where the overlay label is written, on every frame that it is shown (empty unless
    /// `displayFPS` is set).
    engine::Ref<engine::Text> label;

    void SetResolution(float resolution);
    /// Measures the frame rate from this frame's real time; a frame of no time keeps the
    /// last measurement.
    void CalculateFpsForOpenGLES();
    /// "Average FPS : 58\n Resolution : 0.85"
    std::string LabelText() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::RenderSettings& Settings() const;
};
