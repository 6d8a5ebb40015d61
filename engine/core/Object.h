#pragma once

#include <cstdint>

namespace engine {

/// Base of everything a `Ref` can point at (scene objects, transforms, components).
/// Each live object holds one slot of a process-wide handle table; the slot's generation
/// changes when the object dies, so old handles read as empty instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t HandleIndex() const { return index_; }
    std::uint32_t HandleGeneration() const { return generation_; }

    /// Makes every handle to this object read as empty now, ahead of its deletion (objects
    /// torn down during a callback are deleted at the end of the frame).
    void ReleaseHandle();

    /// The live object behind a handle, or nullptr once it has been destroyed. Inline: every
    /// handle read in the game comes through here, many thousand times a frame.
    static Object* Resolve(std::uint32_t index, std::uint32_t generation) {
        if (index >= slotCount_)
            return nullptr;
        const Slot& slot = slots_[index];
        return slot.generation == generation ? slot.object : nullptr;
    }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1; // generation 0 never names a live object
    };
    friend struct HandleTable;

    // The handle table's slots, mirrored here so that Resolve needs no call; the table
    // itself lives in Object.cpp and is never destroyed.
    static inline Slot* slots_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;

    std::uint32_t index_;
    std::uint32_t generation_;
};

} // namespace engine
