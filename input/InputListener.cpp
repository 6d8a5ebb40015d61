/*
 * Turns raw pointer events into the game's press and release events, following one finger at a
 * time. ReceivePointer remembers the finger that pressed and calls ButtonDown and ButtonUp, which
 * also switch the tutorial hints. LevelLoaded arms a flag that the next press consumes to start
 * the level.
 */
#include "input/InputListener.h"

#include "core/EventRunner.h"
#include "core/Preferences.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

namespace Kel::Bowline {

using Managers::Events::EventRunner;

void InputListener::LevelLoaded() {
    // A missing key reads as 0, so a new player gets the tutorial.
    tutorialEnabled = Data::Preferences().GetInt(TutorialCompletedKey, 0) == 0;
    levelLoaded = true;
}

void InputListener::ButtonDown() {
    // The waves and the experience start before the press itself is reported.
    LevelStartCheck();
    EventRunner::ButtonDown();
    if (tutorialEnabled) {
        Show(holdToPlay, false);
        Show(releaseToPlay, true);
    }
}

void InputListener::ButtonUp() {
    EventRunner::ButtonUp();
    if (!tutorialEnabled)
        return;
    // The count before this release: 0 and 1 bring the hold hint back, 2 means the third release
    // and ends the tutorial.
    const std::int32_t released = tutorialCounter++;
    if (released >= 2) {
        tutorialEnabled = false;
        Data::Preferences().SetInt(TutorialCompletedKey, 1);
        Show(holdToPlay, false);
    } else {
        Show(holdToPlay, true);
    }
    Show(releaseToPlay, false);
}

void InputListener::LevelStartCheck() {
    if (!levelLoaded)
        return;
    // Cleared before the event goes out, so a handler that calls back in cannot start the level
    // twice.
    levelLoaded = false;
    EventRunner::LevelStart2();
}

bool InputListener::ReceivePointer(const engine::PointerEvent& event) {
    if (!IsActiveAndEnabled())
        return false;
    if (event.phase == engine::PointerPhase::Down && !pointerId_) {
        pointerId_ = event.pointerId;
        ButtonDown();
    } else if (event.phase == engine::PointerPhase::Up && pointerId_ == event.pointerId) {
        pointerId_.reset();
        ButtonUp();
    }
    // Nothing after the game's input needs the pointer, but nothing is kept from it either.
    return false;
}

void InputListener::OnEnable() {
    engine::Runtime::Current().Pointer().AddReceiver(this, PointerOrder);
}

void InputListener::OnDisable() {
    // A press cut short by disabling is forgotten; otherwise its finger would block later presses.
    pointerId_.reset();
    if (engine::Runtime* runtime = engine::Runtime::TryCurrent())
        runtime->Pointer().RemoveReceiver(this);
}

void InputListener::Show(const engine::Ref<engine::SceneObject>& hint, bool visible) {
    if (engine::SceneObject* object = hint.Get())
        object->SetActive(visible);
}

} // namespace Kel::Bowline
