#pragma once

#include "engine/ui/PointerEventData.h"

namespace engine {

/// A component that reacts to the pointer on its UI object (or on graphics below it that have
/// no handler of their own). The object that takes a press gets, for that pointer, every drag
/// and the release wherever they happen, then a click if the release is over it again.
/// Calls arrive in frame phase 1 (input), only while the component is live.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}
    virtual void OnPointerClick(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
};

} // namespace engine
