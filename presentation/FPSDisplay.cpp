#include "presentation/FPSDisplay.h"

#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

#include <cstdio>

void FPSDisplay::OnFrame() {
    deltaTime += (engine::Runtime::Current().GetTime().RealDelta() - deltaTime) * 0.1f;
    // Formatting costs something every frame: a label nobody sees (always, headless) keeps
    // its last text until it is shown again.
    if (label && label->IsActiveAndEnabled())
        label->SetString(LabelText());
}

std::string FPSDisplay::LabelText() const {
    // Before the first timed frame there is no rate to show.
    const double fps = deltaTime > 0.0f ? 1.0 / deltaTime : 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", deltaTime * 1000.0, fps);
    return buffer;
}
