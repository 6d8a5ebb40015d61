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

    /// The live object behind a handle, or nullptr once it has been destroyed.
    static Object* Resolve(std::uint32_t index, std::uint32_t generation);

private:
    std::uint32_t index_;
    std::uint32_t generation_;
};

} // namespace engine
