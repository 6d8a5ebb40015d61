#include "presentation/DisplayOptions.h"

#include "core/Preferences.h"

DisplayOptions& DisplayOptions::Current() {
    static DisplayOptions options;
    return options;
}

void DisplayOptions::Reset() {
    Current() = DisplayOptions();
}

bool DisplayOptions::MotionReduced() {
    return Current().reducedMotion || Kel::Data::Preferences().GetInt(ReducedMotionKey, 0) == 1;
}
