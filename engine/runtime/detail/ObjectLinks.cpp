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
    links_.push_back({id, entry, index, generation, NoLink, owner, endsOnDeactivate, true});
    ++live_;
    Chain(static_cast<std::uint32_t>(links_.size() - 1));
    return id;
}

void ObjectLinks::Chain(std::uint32_t at) {
    Link& link = links_[at];
    link.nextOfObject = NoLink;
    ObjectTies& ties = perObject_[link.objectIndex];
    // With none live the old chain holds only ended ties: it starts afresh.
    if (ties.count == 1 || ties.first == NoLink)
        ties.first = at;
    else
        links_[ties.last].nextOfObject = at;
    ties.last = at;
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
    // Ties made by the callbacks are chained past `last` and wait; indices stay valid
    // because nothing is compacted while a pass runs, and a tie untied meanwhile is only
    // marked ended, so the chain holds.
    const std::uint32_t last = perObject_[index].last;
    for (std::uint32_t i = perObject_[index].first; i != NoLink;) {
        Link& link = links_[i];
        const std::uint32_t next = i == last ? NoLink : link.nextOfObject;
        i = next;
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
    // The places moved: every chain is made again from the ties that are left, in order.
    for (const Link& link : links_)
        perObject_[link.objectIndex].first = NoLink;
    for (std::uint32_t at = 0; at < links_.size(); ++at) {
        const Link& link = links_[at];
        // A tie left by an object whose slot is now another's belongs to no chain.
        if (perObject_[link.objectIndex].generation == link.objectGeneration)
            Chain(at);
    }
}

} // namespace engine
