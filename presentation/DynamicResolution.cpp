/*
 * Measures the frame rate each frame, writes it to a visible label and steps the render scale
 * towards the target rate. OnStart installs the measuring function that OnFrame calls first, so
 * the label and the decision both use the current frame's rate. Changes go through SetResolution,
 * which rounds, limits and passes on the scale.
 */
#include "presentation/DynamicResolution.h"

#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

/// The shortest text that reads back as the same float ("0.85", "1").
std::string Shortest(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator, so the end pointer it returns gives the length.
    return std::string(buffer, result.ptr);
}

} // namespace

engine::RenderSettings& DynamicResolution::Settings() const {
    return renderPipelineAsset ? *renderPipelineAsset : engine::RenderSettings::Current();
}

void DynamicResolution::OnStart() {
    fpsCalculator = [this] { CalculateFpsForOpenGLES(); };
    currentResolution = maxResolution;
    engine::Runtime::Current().GetTime().SetTargetFrameRate(targetFrameRate);
}

void DynamicResolution::CalculateFpsForOpenGLES() {
    const float realDelta = engine::Runtime::Current().GetTime().RealDelta();
    // One frame's rate, without smoothing: 0.02 s gives 50.
    if (realDelta > 0.0f)
        averageFps = 1.0f / realDelta;
}

void DynamicResolution::OnFrame() {
    if (fpsCalculator)
        fpsCalculator();
    // As with the frame time: only a label that is seen is written.
    if (label && label->IsActiveAndEnabled())
        label->SetString(displayFPS ? LabelText() : std::string());
    // A rate within one frame per second of the target leaves the scale alone: for 60, that is 59
    // to 61.
    if (std::abs(averageFps - static_cast<float>(targetFrameRate)) <= 1.0f ||
        currentResolution < minResolution)
        return;
    // The wait between steps runs on GameTime(), not on the real time used for the rate.
    const double now = engine::Runtime::Current().GetTime().GameTime();
    if (now < nextUpdate)
        return;
    SetResolution(averageFps >= static_cast<float>(targetFrameRate)
                      ? currentResolution + increment
                      : currentResolution - increment);
    nextUpdate = static_cast<float>(now) + updateInterval;
}

void DynamicResolution::SetResolution(float resolution) {
    if (resolution == currentResolution)
        return;
    // Whole ten-thousandths, so repeated steps do not drift (0.8, not 0.79999995).
    const float rounded = std::round(resolution * 10000.0f) / 10000.0f;
    // Limits come after rounding, so the result stays within them: 1.0 + 0.05 returns to 1.0 with
    // the default maximum. std::clamp needs minResolution to be no greater than maxResolution.
    currentResolution = std::clamp(rounded, minResolution, maxResolution);
    Settings().SetRenderScale(currentResolution);
}

std::string DynamicResolution::LabelText() const {
    return "Average FPS : " + std::to_string(static_cast<int>(averageFps)) +
           "\n Resolution : " + Shortest(currentResolution);
}
