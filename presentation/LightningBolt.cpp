/*
 * Draws a jagged line whose shape is chosen once per enable and whose alpha then follows its age.
 * OnEnable resets the age before Show, because Show asks Lit, which reads it. OnFrame advances the
 * age and shows again until litTime is reached.
 */
#include "presentation/LightningBolt.h"

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"

#include <cstddef>

namespace Kel::Utility {

bool LightningBolt::Lit() const {
    return age_ < firstFlash || (age_ >= secondFlash && age_ < litTime);
}

void LightningBolt::OnEnable() {
    age_ = 0.0f;
    Strike();
    Show();
}

void LightningBolt::OnFrame() {
    // The frame that crosses litTime still runs Show, which clears the line; only later frames
    // stop here.
    if (age_ >= litTime)
        return;
    age_ += engine::Runtime::Current().GetTime().Delta();
    Show();
}

void LightningBolt::Strike() {
    engine::LineRenderer* bolt = line.Get();
    if (!bolt || bends < 0)
        return;
    // The ends stay put: it comes from straight above and ends on the strike itself.
    const auto points = static_cast<std::size_t>(bends) + 2;
    bolt->SetUseWorldSpace(false);
    bolt->SetPositionCount(points);
    engine::Random& random = engine::Random::Shared();
    for (std::size_t i = 0; i < points; ++i) {
        // bends is not negative here, so points is at least 2 and the divisor is never zero. With
        // 7 bends, point 4 of 0 to 8 sits at half the height.
        const float along = static_cast<float>(i) / static_cast<float>(points - 1);
        const bool end = i == 0 || i + 1 == points;
        const float x = end ? 0.0f : random.Range(-jag, jag);
        const float z = end ? 0.0f : random.Range(-jag, jag);
        bolt->SetPosition(i, {x, height * (1.0f - along), z});
    }
}

void LightningBolt::Show() {
    engine::LineRenderer* bolt = line.Get();
    if (!bolt)
        return;
    engine::Color shown = colour;
    if (!Lit())
        shown.a = 0.0f;
    bolt->SetColour(shown);
}

} // namespace Kel::Utility
