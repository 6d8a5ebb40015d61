/*
 * Holds the process-wide window size as two file-local integers, read by the getters and replaced
 * as a pair by SetSize.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Log.h"
#include "engine/ui/PlayArea.h"

#include <string>

namespace engine {

namespace {
int width = Screen::DefaultWidth;
int height = Screen::DefaultHeight;
} // namespace

Vector2 Screen::Size() {
    return {static_cast<float>(width), static_cast<float>(height)};
}

int Screen::Width() {
    return width;
}

int Screen::Height() {
    return height;
}

Rect Screen::PlayArea() {
    // Before the scope operator only types and namespaces are looked up, so this finds the
    // PlayArea type, not this method.
    return PlayArea::In(Size());
}

void Screen::SetSize(int newWidth, int newHeight) {
    // Checked before either side is written, so width and height never mix old and new.
    ENGINE_REQUIRE(newWidth > 0 && newHeight > 0,
                   "screen size " + std::to_string(newWidth) + "x" + std::to_string(newHeight) +
                       " refused: both sides must be at least one pixel; keeping " +
                       std::to_string(width) + "x" + std::to_string(height));
    width = newWidth;
    height = newHeight;
}

} // namespace engine
