/*
 * Drains the queued pointer events in arrival order. Each event first updates the polled state of
 * the primary pointer, then walks the receivers until one takes it, so a receiver that polls
 * already sees the new state. Two event buffers trade places, keeping the one being walked
 * untouched by new pushes.
 */
#include "engine/input/PointerInput.h"

#include <algorithm>

namespace engine {

void PointerInput::AddReceiver(PointerReceiver* receiver, int order) {
    RemoveReceiver(receiver);
    // upper_bound places a newcomer after receivers of equal order: adding order 5 to 0, 5, 9
    // inserts it before the 9.
    auto at = std::upper_bound(receivers_.begin(), receivers_.end(), order,
                               [](int o, const Listed& listed) { return o < listed.order; });
    receivers_.insert(at, {receiver, order});
}

void PointerInput::RemoveReceiver(PointerReceiver* receiver) {
    std::erase_if(receivers_, [&](const Listed& listed) { return listed.receiver == receiver; });
}

void PointerInput::Deliver() {
    wentDown_ = wentUp_ = false;
    // Receivers may push more events while they handle these; those wait for the next frame.
    delivering_.swap(queue_);
    for (const PointerEvent& event : delivering_) {
        if (event.phase == PointerPhase::Down && !pressed_) {
            pressed_ = wentDown_ = true;
            primaryId_ = event.pointerId;
        }
        if (event.pointerId == primaryId_) {
            position_ = event.position;
            if (event.phase == PointerPhase::Up && pressed_) {
                pressed_ = false;
                wentUp_ = true;
                primaryId_ = -1;
            }
        }
        // A copy: a receiver may add or remove receivers while it handles the event.
        const std::vector<Listed> receivers = receivers_;
        for (const Listed& listed : receivers) {
            // An earlier receiver may have removed, even destroyed, this one, so only its address
            // is compared before the call.
            const bool stillListed =
                std::any_of(receivers_.begin(), receivers_.end(),
                            [&](const Listed& l) { return l.receiver == listed.receiver; });
            if (stillListed && listed.receiver->ReceivePointer(event))
                break;
        }
    }
    delivering_.clear();
}

} // namespace engine
