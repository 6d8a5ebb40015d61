#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// The listeners of one widget event (a click, a changed value). Listeners added or removed
/// while it is being invoked take effect from the next invocation.
template <class... Args>
class Callbacks {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for `Remove`; an empty listener is ignored (id 0).
    std::uint64_t Add(Listener listener) {
        if (!listener)
            return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void Remove(std::uint64_t id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAll() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        const std::vector<Entry> listeners = listeners_;
        for (const Entry& entry : listeners)
            entry.listener(args...);
    }

private:
    struct Entry {
        std::uint64_t id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    std::uint64_t lastId_ = 0;
};

} // namespace engine
