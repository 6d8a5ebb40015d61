#pragma once

#include "core/EventArgs.h"

namespace Kel::Managers::Events {

/// One switch: the new vibration state, or "moving on to the next level" for LoadSceneStart.
class BoolArgs : public EventArgs {
public:
    explicit BoolArgs(bool value) : value(value) {}

    bool value;
};

} // namespace Kel::Managers::Events
