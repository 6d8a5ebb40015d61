#pragma once

#include "engine/core/Ref.h"
#include "engine/input/PointerInput.h"
#include "engine/math/Vector2.h"
#include "input/InputControl.h"

#include <optional>

namespace engine {
class Image;
}

namespace Kel::InputSystem {

/// A controller that follows one finger pressed on its input area. It reads the pointer after
/// the UI (presses a widget took never reach it) and takes nothing itself, so the game's hold
/// input sees the same gesture. The area's image lets the pointer through for the same reason;
/// it only marks where a press counts.
class PointerAreaControl : public InputControl, public engine::PointerReceiver {
public:
    /// Receiver order: after the UI canvas (0), before the hold input.
    static constexpr int PointerOrder = 10;

    /// The image whose rect is the input area; nullptr: the whole screen.
    engine::Image* InputArea() const { return inputArea.Get(); }
    /// True while the controller listens to the pointer (SetInput).
    bool IsListening() const { return listening_; }

    bool ReceivePointer(const engine::PointerEvent& event) override;

protected:
    /// Positions are window pixels with +y up from the bottom-left corner.
    virtual void PointerDown(engine::Vector2 position) = 0;
    virtual void PointerDrag(engine::Vector2 position) = 0;
    virtual void PointerUp(engine::Vector2 position) = 0;

    /// Makes `area` the input area and lets the pointer through it.
    void TakeInputArea(engine::Image* area);
    /// Starts or stops listening; stopping forgets a finger that is down, without a release.
    void Listen(bool enabled);

    void OnEnable() override;
    void OnDisable() override;

    engine::Ref<engine::Image> inputArea;

private:
    bool InArea(engine::Vector2 windowPixels) const;
    void Register(bool on);

    std::optional<int> pointerId_;
    bool listening_ = false;
    bool registered_ = false;
};

/// Window pixels (origin top left) to screen pixels with +y up.
engine::Vector2 ScreenPositionUp(engine::Vector2 windowPixels);

} // namespace Kel::InputSystem
