/*
 * Feeds hand-made SDL events to the translator and checks which of them become pointer events, and
 * with what phase, position and id. Mouse positions arrive in window units and are scaled up to
 * the drawable size, while finger positions arrive as fractions and are multiplied by it. A table
 * pairs each event with its expected result, where an empty one means that the event must be
 * ignored. The ids given to fingers have a test of their own.
 */
#include "app/PointerTranslator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace app {
namespace {

using engine::PointerPhase;
using engine::Vector2;

// SDL_Event is a union, so the type decides which member is read; the rest is left zeroed.
// SDL_TOUCH_MOUSEID in which marks a mouse event that SDL made from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.which = which;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// The state is a mask of the buttons held during the motion; 0 means hovering.
SDL_Event MouseMotion(Uint32 state, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.state = state;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

struct Case {
    const char* description;
    SDL_Event event;
    std::optional<engine::PointerEvent> expected;
};

// A window of 270×480 screen units drawn at twice that in pixels, as on a dense screen.
const Vector2 WindowSize{270.0f, 480.0f};
// The factor is 2 both ways: the mouse at (135, 479) becomes (270, 958), and a finger at (0.5,
// 0.25) becomes (270, 240).
const Vector2 DrawableSize{540.0f, 960.0f};

TEST(PointerTranslator, MapsMouseAndFingersToPointersInDrawablePixels) {
    const int finger7 = PointerTranslator::FingerPointerId(7);
    const Case cases[] = {
        {"left press", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
         engine::PointerEvent{PointerPhase::Down, {20, 40}, 0}},
        {"left release", MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 135, 479),
         engine::PointerEvent{PointerPhase::Up, {270, 958}, 0}},
        {"right press", MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20), std::nullopt},
        {"press made up from a touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID),
         std::nullopt},
        {"drag with the button held", MouseMotion(SDL_BUTTON_LMASK, 100, 200),
         engine::PointerEvent{PointerPhase::Move, {200, 400}, 0}},
        {"hover", MouseMotion(0, 100, 200), std::nullopt},
        {"finger down", Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f),
         engine::PointerEvent{PointerPhase::Down, {270, 240}, finger7}},
        {"finger drag", Finger(SDL_FINGERMOTION, 7, 1.0f, 1.0f),
         engine::PointerEvent{PointerPhase::Move, {540, 960}, finger7}},
        {"finger up", Finger(SDL_FINGERUP, 7, 0.0f, 0.0f),
         engine::PointerEvent{PointerPhase::Up, {0, 0}, finger7}},
    };
    for (const Case& c : cases) {
        const auto got = PointerTranslator::Translate(c.event, WindowSize, DrawableSize);
        // Past this line both sides are set or both are empty, so one check of got is enough
        // before the two are dereferenced.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.description;
        if (!got)
            continue;
        EXPECT_EQ(got->phase, c.expected->phase) << c.description;
        EXPECT_EQ(got->position, c.expected->position) << c.description;
        EXPECT_EQ(got->pointerId, c.expected->pointerId) << c.description;
    }
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(PointerTranslator::Translate(key, WindowSize, DrawableSize));
}

TEST(PointerTranslator, FingersNeverShareTheMouseIdAndStayApart) {
    // SDL's finger ids are signed 64-bit numbers while pointer ids are int, so a negative id and
    // the largest one are tried as well.
    const SDL_FingerID fingers[] = {0, 1, 2, -1, 0x7fffffffffffffffLL};
    for (SDL_FingerID finger : fingers) {
        const int id = PointerTranslator::FingerPointerId(finger);
        EXPECT_GT(id, PointerTranslator::MousePointerId) << finger;
        EXPECT_EQ(id, PointerTranslator::FingerPointerId(finger)) << "the same finger, the same id";
    }
    EXPECT_NE(PointerTranslator::FingerPointerId(0), PointerTranslator::FingerPointerId(1));
}

} // namespace
} // namespace app
