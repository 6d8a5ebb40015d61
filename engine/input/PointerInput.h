#pragma once

#include "engine/math/Vector2.h"

#include <vector>

namespace engine {

enum class PointerPhase { Down, Move, Up };

/// One press, drag or release of a mouse button or a finger, in window pixels (origin top left).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{};
    int pointerId = 0;
};

/// Something that takes pointer events (the UI canvas, a touch controller).
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    /// True when it takes the event; receivers after it then do not see it.
    virtual bool ReceivePointer(const PointerEvent& event) = 0;
};

/// Queues the window's pointer events and hands them out at the start of each frame, in
/// receiver order (lower order first), and keeps the primary pointer's state for polling.
class PointerInput {
public:
    /// Queues an event; it is delivered at the start of the next frame.
    void Push(const PointerEvent& event) { queue_.push_back(event); }
    /// Registers a receiver until `RemoveReceiver`; the caller keeps it alive until then.
    void AddReceiver(PointerReceiver* receiver, int order);
    void RemoveReceiver(PointerReceiver* receiver);

    /// Frame phase 1: updates the polled state and delivers the queued events.
    void Deliver();

    /// The primary pointer (the first one pressed) is held down.
    bool IsPressed() const { return pressed_; }
    /// It went down during this frame's delivery (it may also have gone up again).
    bool WentDown() const { return wentDown_; }
    bool WentUp() const { return wentUp_; }
    Vector2 Position() const { return position_; }

private:
    struct Listed {
        PointerReceiver* receiver;
        int order;
    };
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> delivering_;
    std::vector<Listed> receivers_;
    bool pressed_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    int primaryId_ = -1;
    Vector2 position_{};
};

} // namespace engine
