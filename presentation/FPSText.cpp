/*
 * Smooths the real frame time by moving a tenth of the way to each new one, then writes its
 * inverse to the text.
 */
#include "presentation/FPSText.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Kel::Utility {

void FPSText::OnFrame() {
    deltaTime += (engine::Runtime::Current().GetTime().RealDelta() - deltaTime) * 0.1f;
    if (!fpsText || deltaTime <= 0.0f)
        return;
    // A smoothed 0.017 s is 58.8 frames per second and shows as 59.
    const float fps = std::ceil(1.0f / deltaTime);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, fps);
    fpsText->SetString(std::string(buffer, result.ptr));
}

} // namespace Kel::Utility
