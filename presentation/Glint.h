#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Graphic;
}

namespace Kel::Utility {

/// A glint on a widget (a money label): each time it is switched on it shows `shineColour`
/// and settles to `colour` over `settleTime`, then flares towards `shineColour` for
/// `flareTime` once every `period`, in game time, as the label's own pop runs.
class Glint : public engine::Component {
public:
    engine::Ref<engine::Graphic> graphic;
    engine::Color colour = engine::Color::White();
    engine::Color shineColour{1.0f, 1.0f, 0.92f, 1.0f};
    float settleTime = 0.3f;
    float period = 0.7f;
    float flareTime = 0.16f;

    /// 1 at full shine, 0 at the widget's own colour.
    float Shine() const;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void Show();

    float age_ = 0.0f;
};

} // namespace Kel::Utility
