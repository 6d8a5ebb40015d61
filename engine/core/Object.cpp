#include "engine/core/Object.h"

#include <vector>

namespace engine {

struct HandleTable {
    std::vector<Object::Slot> slots{Object::Slot{}}; // slot 0 stays empty: a default handle
                                                     // never resolves
    std::vector<std::uint32_t> free;

    HandleTable() { Publish(); }
    // Keeps Object's inline view of the slots current after they may have moved.
    void Publish() {
        Object::slots_ = slots.data();
        Object::slotCount_ = static_cast<std::uint32_t>(slots.size());
    }
};

namespace {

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
        table.Publish();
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

} // namespace engine
