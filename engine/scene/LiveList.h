#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// The live components of one type, in the order they went live, so a per-frame lookup reads
/// a list instead of walking every scene. A component adds itself in OnEnable and leaves in
/// OnDisable (which destruction always runs first), so the list never holds a dead one and
/// empties when the runtime shuts its scenes down. Process-wide; main thread only.
template <class T>
class LiveList {
public:
    /// Transient: the list changes as components come and go; do not keep the pointers.
    static const std::vector<T*>& All() { return Items(); }
    /// The first to go live of those still live; nullptr when none is.
    static T* First() {
        const std::vector<T*>& items = Items();
        return items.empty() ? nullptr : items.front();
    }
    static void Add(T& component) {
        std::vector<T*>& items = Items();
        if (std::find(items.begin(), items.end(), &component) == items.end())
            items.push_back(&component);
    }
    /// The rest keep their order.
    static void Remove(T& component) {
        std::vector<T*>& items = Items();
        if (auto it = std::find(items.begin(), items.end(), &component); it != items.end())
            items.erase(it);
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

} // namespace engine
