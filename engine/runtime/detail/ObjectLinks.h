#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class SceneObject;

/// Which timers and tweens end with an object. Their owners tie entries to an object by its
/// handle; when the runtime reports the object switched off or destroyed, the tied entries
/// are ended through their owner's callback. An owner unties an entry that ends on its own,
/// so no entry is ended twice.
class ObjectLinks {
public:
    /// Names one tie; 0 names none.
    using LinkId = std::uint64_t;
    /// Which owner an entry belongs to.
    using OwnerId = std::uint8_t;
    static constexpr OwnerId NoOwner = 0xff;
    /// Ends one of the owner's entries, named the way the owner tied it.
    using EndEntry = std::function<void(std::uint64_t entry)>;

    ObjectLinks() = default;
    ObjectLinks(const ObjectLinks&) = delete;
    ObjectLinks& operator=(const ObjectLinks&) = delete;

    /// Registers an owner; NoOwner (logged) without a callback or past the last id.
    OwnerId AddOwner(EndEntry end);
    /// Ties `entry` of `owner` to `object`: it ends when the object is destroyed and, with
    /// `endsOnDeactivate`, also when the object goes inactive.
    LinkId Tie(const SceneObject& object, OwnerId owner, std::uint64_t entry,
               bool endsOnDeactivate);
    /// Drops a tie; nothing happens for one already dropped or ended.
    void Untie(LinkId link);

    /// Ties to the object that have not ended.
    std::size_t LinkCount(const SceneObject& object) const;
    /// Ties that have not ended, of every object.
    std::size_t Count() const { return live_; }
    /// The entries of `owner` tied to `object`, in the order they were tied.
    std::vector<std::uint64_t> Entries(const SceneObject& object, OwnerId owner) const;

    /// Ends the entries tied to `object` that end on deactivation. Entries tied meanwhile
    /// by the callbacks are left for later.
    void Deactivated(const SceneObject& object);
    /// Ends every entry tied to `object`, which is about to be destroyed.
    void Destroyed(const SceneObject& object);

private:
    static constexpr std::uint32_t NoLink = 0xffffffffu;

    struct Link {
        LinkId id;
        std::uint64_t entry;
        std::uint32_t objectIndex;
        std::uint32_t objectGeneration;
        std::uint32_t nextOfObject; // the object's next tie in links_, in tie order
        OwnerId owner;
        bool endsOnDeactivate;
        bool live;
    };
    // Ties per object handle slot, valid for the generation that made them. The object's
    // ties are chained through links_ from `first` to `last`, ended ones included until the
    // list is compacted, so ending an object's ties visits its own and no others.
    struct ObjectTies {
        std::uint32_t generation = 0;
        std::uint32_t count = 0;
        std::uint32_t first = NoLink;
        std::uint32_t last = NoLink;
    };

    void End(const SceneObject& object, bool deactivatedOnly);
    Link* Find(LinkId link);
    void Drop(Link& link);
    void Compact();
    void Chain(std::uint32_t at);

    // In tie order, so ids ascend and an untie is a binary search.
    std::vector<Link> links_;
    std::vector<ObjectTies> perObject_;
    std::vector<EndEntry> owners_;
    LinkId nextId_ = 1;
    std::size_t live_ = 0;
    int ending_ = 0; // passes running; the list is not compacted under them
};

} // namespace engine
