/*
 * Maps one SDL event at a time to at most one pointer event, keeping no state between calls. Mouse
 * positions are scaled from window units to drawable pixels, while finger positions, being
 * fractions, are multiplied by the drawable size directly. Both paths end in the same pixel space,
 * and the pointer id tells their sources apart.
 */
#include "app/PointerTranslator.h"

namespace app {

namespace {

engine::Vector2 MouseToPixels(int x, int y, engine::Vector2 windowSize,
                              engine::Vector2 drawableSize) {
    // A window 540 wide with a drawable 1080 wide gives 2, so x 100 becomes 200; a width of zero
    // gives 1 instead of a division by zero.
    const float sx = windowSize.x > 0.0f ? drawableSize.x / windowSize.x : 1.0f;
    const float sy = windowSize.y > 0.0f ? drawableSize.y / windowSize.y : 1.0f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

} // namespace

int PointerTranslator::FingerPointerId(SDL_FingerID finger) {
    // Finger ids are 64-bit and may be large or negative; keep them positive and within int.
    const auto folded = static_cast<unsigned long long>(finger) % 0x7ffffffeULL;
    // The remainder is at most 0x7ffffffd, so adding 1 cannot overflow int, and finger 0 becomes
    // 1, clear of MousePointerId.
    return static_cast<int>(folded) + 1;
}

std::optional<engine::PointerEvent> PointerTranslator::Translate(const SDL_Event& event,
                                                                 engine::Vector2 windowSize,
                                                                 engine::Vector2 drawableSize) {
    using engine::PointerPhase;
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return std::nullopt;
        return engine::PointerEvent{
            event.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
            MouseToPixels(event.button.x, event.button.y, windowSize, drawableSize),
            MousePointerId};
    case SDL_MOUSEMOTION:
        // Motion carries a mask of all the buttons held, so a drag still counts while another
        // button is down too.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !(event.motion.state & SDL_BUTTON_LMASK))
            return std::nullopt;
        return engine::PointerEvent{
            PointerPhase::Move,
            MouseToPixels(event.motion.x, event.motion.y, windowSize, drawableSize),
            MousePointerId};
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        // Finger positions are fractions of the window.
        return engine::PointerEvent{
            phase,
            {event.tfinger.x * drawableSize.x, event.tfinger.y * drawableSize.y},
            FingerPointerId(event.tfinger.fingerId)};
    }
    default:
        return std::nullopt;
    }
}

} // namespace app
