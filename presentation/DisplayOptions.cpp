/*
 * Holds the process-wide display switches, built on first use, and joins the run's reduced-motion
 * option with the saved one, which is read from the preferences at each query.
 */
#include "presentation/DisplayOptions.h"

#include "core/Preferences.h"

DisplayOptions& DisplayOptions::Current() {
    static DisplayOptions options;
    return options;
}

void DisplayOptions::Reset() {
    // Assigns defaults into the same object, so references from Current() stay valid; the saved
    // preference is untouched.
    Current() = DisplayOptions();
}

bool DisplayOptions::MotionReduced() {
    return Current().reducedMotion || SavedMotionReduced();
}

bool DisplayOptions::SavedMotionReduced() {
    return Kel::Data::Preferences().GetInt(ReducedMotionKey, 0) == 1;
}

void DisplayOptions::SaveMotionReduced(bool reduced) {
    Kel::Data::Preferences().SetInt(ReducedMotionKey, reduced ? 1 : 0);
}
