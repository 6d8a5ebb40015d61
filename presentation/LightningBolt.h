#pragma once

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class LineRenderer;
}

namespace Kel::Utility {

/// The bolt of a lightning strike: a jagged line from high above down to its object, struck
/// anew each time the object is switched on (a pooled strike is never the same bolt twice).
/// It flashes, goes dark for a blink, flashes again and is gone, all within `litTime`
/// seconds of game time; the line stays listed but drawn fully clear after that.
class LightningBolt : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> line;
    engine::Color colour{0.85f, 0.93f, 1.0f, 1.0f};
    /// Height of the bolt's top above its object, in the object's own units.
    float height = 7.0f;
    /// How far each bend strays sideways, at most.
    float jag = 0.45f;
    int bends = 7;
    /// The first flash ends, the second begins, the bolt is gone.
    float firstFlash = 0.07f;
    float secondFlash = 0.1f;
    float litTime = 0.17f;

    /// Seconds since the bolt struck.
    float Age() const { return age_; }
    bool Lit() const;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    void Strike();
    void Show();

    float age_ = 0.0f;
};

} // namespace Kel::Utility
