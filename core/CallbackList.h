#pragma once

#include "core/Callback.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace Kel::Managers::Events {

/// The callbacks of one event in registration order; the same callback may appear more than
/// once. A raise works on the list as it was when the raise began: changes made meanwhile
/// go to a fresh copy, so the running raise is not disturbed and no copy is made otherwise.
class CallbackList {
public:
    /// Appends at the end.
    void Add(const Callback& callback);
    /// Removes the last callback equal to `callback`; false when there is none.
    bool RemoveLast(const Callback& callback);
    /// Drops callbacks whose receiver was destroyed.
    void RemoveDead();
    void Clear() { items_.reset(); }

    bool Empty() const { return !items_ || items_->empty(); }
    std::size_t Size() const { return items_ ? items_->size() : 0; }
    /// The callbacks as they are now.
    const std::vector<Callback>& Items() const;
    /// The list as it is now, kept alive for a raise whatever changes meanwhile.
    std::shared_ptr<const std::vector<Callback>> Share() const { return items_; }

private:
    std::vector<Callback>& Writable();

    std::shared_ptr<std::vector<Callback>> items_;
};

} // namespace Kel::Managers::Events
