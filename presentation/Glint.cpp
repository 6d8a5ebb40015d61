/*
 * Blends a graphic between two colours by the age since it was last enabled; enabling restarts the
 * age and shows full shine at once.
 */
#include "presentation/Glint.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <numbers>

namespace Kel::Utility {

float Glint::Shine() const {
    if (age_ < settleTime)
        return 1.0f - age_ / settleTime;
    // Guards the fmod and the division below; written as negations, the tests catch NaN too.
    if (!(period > 0.0f) || !(flareTime > 0.0f))
        return 0.0f;
    const float into = std::fmod(age_ - settleTime, period);
    // Half a sine wave per flare: with the defaults, age 0.38 is 0.08 into a 0.16 flare, its peak
    // of 1.
    return into < flareTime ? std::sin(std::numbers::pi_v<float> * into / flareTime) : 0.0f;
}

void Glint::OnEnable() {
    age_ = 0.0f;
    Show();
}

void Glint::OnFrame() {
    age_ += engine::Runtime::Current().GetTime().Delta();
    Show();
}

void Glint::Show() {
    if (engine::Graphic* shown = graphic.Get())
        shown->SetColour(engine::Color::Lerp(colour, shineColour, Shine()));
}

} // namespace Kel::Utility
