#pragma once

#include "core/Vector3Args.h"
#include "engine/math/Vector3.h"
#include "input/PointerAreaControl.h"

/// Side-to-side control: every drag of the finger on the input area goes out on the
/// stationary channel as the movement since the previous drag, times the sensitivity per
/// screen width (a drag across the whole screen with sensitivity 1 gives 1). Press and
/// release raise OnHoldStart and OnHoldFinish with a zero axis.
class SwerveInput : public Kel::InputSystem::PointerAreaControl {
public:
    /// Axis per screen width of drag, as authored; per pixel once Initialize has run.
    float sensitivity = 1;

    /// Takes its own image as the input area and turns the sensitivity into a per-pixel one
    /// for the current screen width; once, at start-up.
    void Initialize() override;
    void SetInput(bool enabled) override;

    /// The finger's last screen position (pixels, +y up).
    engine::Vector3 LastPosition() const { return lastPosition; }
    /// The one record every event of this controller carries.
    const Kel::Managers::Events::Vector3Args& AxisArgs() const { return axisArgs; }

protected:
    void PointerDown(engine::Vector2 position) override;
    void PointerDrag(engine::Vector2 position) override;
    void PointerUp(engine::Vector2 position) override;

private:
    engine::Vector3 lastPosition{};
    Kel::Managers::Events::Vector3Args axisArgs;
};
