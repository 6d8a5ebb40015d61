#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

class DynamicResolution;

namespace engine {
class SceneObject;
}

namespace Kel::Utility::Debugger {

class KelDebuggerCanvas;

/// Shows the frame timings while they are asked for, and keeps the debug canvas up to date
/// while the debug overlay is asked for, hidden otherwise: one text per reading, a toggle for each
/// display switch and a bar of the frame time against the target. The readings come from whoever
/// builds the overlay, so this knows nothing of the game above it.
class DebugReadout : public engine::Component {
public:
    struct Reading {
        std::string name;
        std::function<std::string()> read;
    };

    /// Its object is shown and hidden with the overlay; keep it a child of this one's.
    engine::Ref<KelDebuggerCanvas> canvas;
    /// Shown while the frame timings are asked for; the render-scale label goes with them.
    engine::Ref<engine::SceneObject> frameTimings;
    engine::Ref<DynamicResolution> resolution;
    std::vector<Reading> readings;
    /// Longest frame the bar shows, in milliseconds.
    float frameBarMilliseconds = 50.0f;

protected:
    void OnFrame() override;

private:
    void Draw();
};

} // namespace Kel::Utility::Debugger
