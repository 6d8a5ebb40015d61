#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;
class Collider;

/// The components that are live (enabled on an active object). Each per-frame pass keeps
/// its own list, in the order the components went live, which is the order the pass calls
/// them in; a component whose default call ran once (it has no work there) is left out of
/// that pass from then on. Components that leave are blanked, and a list is compacted only
/// between passes and once its blanks make up a quarter of it, so a pass may add or remove
/// components safely and the squeezing costs a few steps per component that left.
class ComponentRegistry {
public:
    void Add(Component& component);
    void Remove(Component& component);
    std::size_t LiveCount() const { return liveCount_; }

    /// OnStart for every live component that has not started yet (those added meanwhile too).
    void StartPending();
    void PhysicsStep();
    void Frame();
    void LateFrame();

private:
    struct PassList {
        std::vector<Component*> entries;
        std::size_t blanks = 0;
    };

    template <class Call>
    void ForEachStarted(std::uint8_t pass, Call&& call);
    void Blank(PassList& list, Component& component, std::uint8_t pass);
    void Compact(PassList& list, std::uint8_t pass);

    std::array<PassList, 3> passes_;
    /// In the order they went live; one that left is blanked, so it never starts from there.
    std::vector<Component*> pendingStart_;
    /// Where each waiting component sits in pendingStart_, by its handle slot, so that leaving
    /// costs no search. An entry counts only where pendingStart_ holds that very component,
    /// so nothing here is ever cleared: a map emptied twice a frame would wipe every bucket
    /// it ever grew to, thousands after a level is built.
    std::vector<std::uint32_t> pendingAtSlot_;
    std::size_t liveCount_ = 0;
    int passDepth_ = 0;
};

} // namespace engine
