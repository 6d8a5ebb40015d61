#pragma once

namespace Kel::Managers::Events {

/// Base of every argument record sent with an event. A callback receives the base (or null)
/// and tests for the record it expects with dynamic_cast.
class EventArgs {
public:
    EventArgs() = default;
    virtual ~EventArgs() = default;

protected:
    EventArgs(const EventArgs&) = default;
    EventArgs& operator=(const EventArgs&) = default;
};

} // namespace Kel::Managers::Events
