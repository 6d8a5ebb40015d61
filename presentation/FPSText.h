#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace Kel::Utility {

/// Shows the smoothed frame rate, rounded up, in a text widget. Measured in real time, so a
/// slowed or frozen game still shows the rate it is drawn at.
class FPSText : public engine::Component {
public:
    engine::Ref<engine::Text> fpsText;
    float deltaTime = 0.0f;

protected:
    void OnFrame() override;
};

} // namespace Kel::Utility
