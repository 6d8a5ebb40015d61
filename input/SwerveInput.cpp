/*
 * Converts a finger's pixel movement into scaled axis events, reusing one argument record for
 * press, drag and release.
 */
#include "input/SwerveInput.h"

#include "core/EventRunner.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"

using Kel::Managers::Events::EventRunner;

void SwerveInput::Initialize() {
    TakeInputArea(Owner().GetComponent<engine::Image>());
    // Sensitivity 2 on a width of 1000 becomes 0.002, so a 500 pixel drag gives 1. A second call
    // would divide again.
    sensitivity = sensitivity / static_cast<float>(engine::Screen::Width());
}

void SwerveInput::SetInput(bool enabled) {
    Listen(enabled);
}

void SwerveInput::PointerDown(engine::Vector2 position) {
    lastPosition = {position.x, position.y, 0};
    axisArgs.x = 0;
    axisArgs.y = 0;
    EventRunner::HoldStart(axisArgs);
}

void SwerveInput::PointerDrag(engine::Vector2 position) {
    axisArgs.x = sensitivity * (position.x - lastPosition.x);
    axisArgs.y = sensitivity * (position.y - lastPosition.y);
    EventRunner::Stationary(axisArgs);
    // Moved on after the event, so the next drag measures from here.
    lastPosition = {position.x, position.y, 0};
}

void SwerveInput::PointerUp(engine::Vector2 /*position*/) {
    axisArgs.x = 0;
    axisArgs.y = 0;
    EventRunner::HoldFinish(axisArgs);
}
