#pragma once

#include "engine/input/PointerInput.h"
#include "engine/math/Vector2.h"

#include <SDL.h>

#include <optional>

namespace app {

/// Turns the window's mouse and touch events into the engine's pointer events, in drawable
/// pixels from the top-left corner. The left mouse button is pointer 0; each finger is a
/// pointer of its own, numbered from 1 so that it never shares the mouse's id.
class PointerTranslator {
public:
    static constexpr int MousePointerId = 0;
    /// The pointer id of a touch-screen finger.
    static int FingerPointerId(SDL_FingerID finger);

    /// The pointer event an SDL event stands for, or nullopt when it is none: another kind of
    /// event, another mouse button, mouse motion with the button up, or a mouse event SDL made
    /// up from a touch (the finger events carry that touch already). `windowSize` is what mouse
    /// positions are measured in, `drawableSize` what the game's pixels are.
    static std::optional<engine::PointerEvent>
    Translate(const SDL_Event& event, engine::Vector2 windowSize, engine::Vector2 drawableSize);
};

} // namespace app
