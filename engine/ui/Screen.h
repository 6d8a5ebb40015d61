#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

/// The window's drawable size in pixels, which the UI lays itself out on. One value for the
/// whole process (there is one window): the window program sets it at start-up and on every
/// resize, tests set it to the size they need. Main thread only.
class Screen {
public:
    /// Width and height in pixels; 540×960 until set.
    static Vector2 Size();
    static int Width();
    static int Height();
    /// Refused with a logged error when either side is not positive (a minimised window);
    /// the previous size stays.
    static void SetSize(int width, int height);
    /// The part of the window the game is laid out in (PlayArea), in pixels from the top left.
    static Rect PlayArea();

    static constexpr int DefaultWidth = 540;
    static constexpr int DefaultHeight = 960;
};

} // namespace engine
