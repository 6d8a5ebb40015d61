#pragma once

#include <cstdint>

namespace engine {

/// Names a running timer. Disposing it ends the timer; a copy names the same timer.
/// Dropping a subscription does not end its timer.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::uint64_t id) : id_(id) {}

    /// Ends the timer if it still runs; safe to call more than once or on an empty one.
    void Dispose();
    /// The timer is still waiting for a tick.
    bool IsActive() const;
    std::uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const Subscription&) const = default;

private:
    std::uint64_t id_ = 0;
};

} // namespace engine
