/*
 * Keeps one event's callbacks in a shared vector that is copied only when a change comes while a
 * raise still holds it. Add, RemoveLast and RemoveDead all write through Writable, which decides
 * whether to copy first.
 */
#include "core/CallbackList.h"

#include <algorithm>

namespace Kel::Managers::Events {

void CallbackList::Add(const Callback& callback) {
    Writable().push_back(callback);
}

bool CallbackList::RemoveLast(const Callback& callback) {
    if (!items_)
        return false;
    const auto found = std::find(items_->rbegin(), items_->rend(), callback);
    if (found == items_->rend())
        return false;
    // Writable may swap in a copy, so the position is kept as an index, not an iterator. With
    // three items and a match on the last, 3 - 1 gives 2.
    const auto index = std::distance(found, items_->rend()) - 1;
    auto& items = Writable();
    items.erase(items.begin() + index);
    return true;
}

void CallbackList::RemoveDead() {
    if (!items_)
        return;
    // Checked first so that a list without dead receivers is never copied.
    if (std::all_of(items_->begin(), items_->end(), [](const Callback& c) { return c.IsAlive(); }))
        return;
    std::erase_if(Writable(), [](const Callback& c) { return !c.IsAlive(); });
}

const std::vector<Callback>& CallbackList::Items() const {
    static const std::vector<Callback> none;
    return items_ ? *items_ : none;
}

std::vector<Callback>& CallbackList::Writable() {
    if (!items_)
        items_ = std::make_shared<std::vector<Callback>>();
    else if (items_.use_count() > 1) // a raise is walking the current list
        items_ = std::make_shared<std::vector<Callback>>(*items_);
    return *items_;
}

} // namespace Kel::Managers::Events
