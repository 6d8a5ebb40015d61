#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1; // generation 0 never names a live object
};

struct HandleTable {
    std::vector<Slot> slots{Slot{}}; // slot 0 stays empty so a default handle never resolves
    std::vector<std::uint32_t> free;
};

// Never destroyed: objects that outlive static destruction must still find their slot.
HandleTable& Table() {
    static auto* table = new HandleTable();
    return *table;
}

} // namespace

Object::Object() {
    auto& table = Table();
    if (table.free.empty()) {
        index_ = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back({});
    } else {
        index_ = table.free.back();
        table.free.pop_back();
    }
    Slot& slot = table.slots[index_];
    slot.object = this;
    generation_ = slot.generation;
}

Object::~Object() {
    ReleaseHandle();
}

void Object::ReleaseHandle() {
    if (index_ == 0)
        return;
    auto& table = Table();
    Slot& slot = table.slots[index_];
    slot.object = nullptr;
    if (++slot.generation == 0)
        slot.generation = 1;
    table.free.push_back(index_);
    index_ = 0;
    generation_ = 0;
}

Object* Object::Resolve(std::uint32_t index, std::uint32_t generation) {
    auto& table = Table();
    if (index >= table.slots.size())
        return nullptr;
    const Slot& slot = table.slots[index];
    return slot.generation == generation ? slot.object : nullptr;
}

} // namespace engine
