#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

#include <string>

namespace engine {
class Text;
}

/// A smoothed frame time in real seconds, shown as "16.7 ms (60 fps)".
class FPSDisplay : public engine::Component {
public:
    float deltaTime = 0.0f;
    /// Where the overlay label is written, on every frame that it is shown.
    engine::Ref<engine::Text> label;

    std::string LabelText() const;

protected:
    void OnFrame() override;
};
