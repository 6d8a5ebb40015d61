#include "engine/runtime/detail/ObjectLinks.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <utility>

namespace engine {

ObjectLinks::OwnerId ObjectLinks::AddOwner(EndEntry end) {
    ENGINE_REQUIRE_OR(end, "an owner of object links needs a way to end its entries", NoOwner);
    ENGINE_REQUIRE_OR(owners_.size() < NoOwner, "object links: too many owners", NoOwner);
    owners_.push_back(std::move(end));
    return static_cast<OwnerId>(owners_.size() - 1);
}

ObjectLinks::LinkId ObjectLinks::Tie(const SceneObject& object, OwnerId owner, std::uint64_t entry,
                                     bool endsOnDeactivate) {
    ENGINE_REQUIRE_OR(owner < owners_.size(), "object links: no such owner; the entry is not tied",
                      LinkId{0});
    const std::uint32_t index = object.HandleIndex(), generation = object.HandleGeneration();
    if (index >= perObject_.size())
        perObject_.resize(index + 1);
    ObjectTies& ties = perObject_[index];
    if (ties.generation != generation)
        ties = {generation, 0}; // the slot's earlier object is gone, and its ties with it
    ++ties.count;
    const LinkId id = nextId_++;
    links_.push_back({id, entry, index, generation, owner, endsOnDeactivate, true});
    ++live_;
    return id;
}

ObjectLinks::Link* ObjectLinks::Find(LinkId link) {
    auto it = std::lower_bound(links_.begin(), links_.end(), link,
                               [](const Link& l, LinkId wanted) { return l.id < wanted; });
    return it != links_.end() && it->id == link && it->live ? &*it : nullptr;
}

void ObjectLinks::Drop(Link& link) {
    link.live = false;
    --live_;
    ObjectTies& ties = perObject_[link.objectIndex];
    if (ties.generation == link.objectGeneration && ties.count > 0)
        --ties.count;
}

void ObjectLinks::Untie(LinkId link) {
    if (link == 0)
        return;
    if (Link* found = Find(link))
        Drop(*found);
    // Ended ties are squeezed out once they outnumber the live ones.
    if (ending_ == 0 && links_.size() > 2 * live_ + 64)
        Compact();
}

std::size_t ObjectLinks::LinkCount(const SceneObject& object) const {
    const std::uint32_t index = object.HandleIndex();
    if (index >= perObject_.size() || perObject_[index].generation != object.HandleGeneration())
        return 0;
    return perObject_[index].count;
}

std::vector<std::uint64_t> ObjectLinks::Entries(const SceneObject& object, OwnerId owner) const {
    std::vector<std::uint64_t> entries;
    if (LinkCount(object) == 0)
        return entries;
    const std::uint32_t index = object.HandleIndex(), generation = object.HandleGeneration();
    for (const Link& link : links_)
        if (link.live && link.owner == owner && link.objectIndex == index &&
            link.objectGeneration == generation)
            entries.push_back(link.entry);
    return entries;
}

void ObjectLinks::Deactivated(const SceneObject& object) {
    End(object, true);
}

void ObjectLinks::Destroyed(const SceneObject& object) {
    End(object, false);
}

void ObjectLinks::End(const SceneObject& object, bool deactivatedOnly) {
    if (LinkCount(object) == 0)
        return;
    ++ending_;
    const std::uint32_t index = object.HandleIndex(), generation = object.HandleGeneration();
    // Ties made by the callbacks are appended past `count` and wait; indices stay valid
    // because nothing is compacted while a pass runs.
    const std::size_t count = links_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Link& link = links_[i];
        if (!link.live || link.objectIndex != index || link.objectGeneration != generation ||
            (deactivatedOnly && !link.endsOnDeactivate))
            continue;
        const OwnerId owner = link.owner;
        const std::uint64_t entry = link.entry;
        // Dropped before the owner hears of it: its own untie then finds nothing to do.
        Drop(link);
        owners_[owner](entry);
    }
    if (--ending_ == 0 && links_.size() > 2 * live_ + 64)
        Compact();
}

void ObjectLinks::Compact() {
    std::erase_if(links_, [](const Link& link) { return !link.live; });
}

} // namespace engine
