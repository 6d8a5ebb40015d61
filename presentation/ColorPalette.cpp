/*
 * Overwrites alpha in place and leaves the other channels as authored.
 */
#include "presentation/ColorPalette.h"

void ColorPalette::FixColorAlpha() {
    for (ColorBP& entry : colors) {
        entry.blockColor.a = 1.0f;
        entry.TopColor.a = 1.0f;
        entry.BottomColor.a = 1.0f;
    }
}
