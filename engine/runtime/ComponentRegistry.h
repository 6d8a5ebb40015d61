#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Component;
class Collider;

/// The components that are live (enabled on an active object), in the order they went live,
/// which is the order the frame calls them in. Components that leave are blanked and the
/// list is compacted between passes, so a pass may add or remove components safely.
class ComponentRegistry {
public:
    void Add(Component& component);
    void Remove(Component& component);
    std::size_t LiveCount() const { return live_.size() - holes_; }

    /// OnStart for every live component that has not started yet (those added meanwhile too).
    void StartPending();
    void PhysicsStep();
    void Frame();
    void LateFrame();

private:
    template <class Call>
    void ForEachStarted(Call&& call);
    void Compact();

    std::vector<Component*> live_;
    std::vector<Component*> pendingStart_;
    std::size_t holes_ = 0;
    int passDepth_ = 0;
};

} // namespace engine
