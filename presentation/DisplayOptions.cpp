#include "presentation/DisplayOptions.h"

DisplayOptions& DisplayOptions::Current() {
    static DisplayOptions options;
    return options;
}

void DisplayOptions::Reset() {
    Current() = DisplayOptions();
}
