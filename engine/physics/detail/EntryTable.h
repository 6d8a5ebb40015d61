#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine::detail {

/// An `EntryTable` that keeps nothing beside its records.
struct NoStep {};

/// The world's records of one kind, packed for the passes over all of them and found by slot
/// for the calls that name one. A slot stays with its record until the record leaves; a
/// leaving record's place in the packed list is taken by the last one, so the list never
/// has holes. Records never move in memory (Bullet objects point at them). `Entry` has the
/// fields `std::size_t index` and `std::uint32_t slot`, which the table keeps up to date.
///
/// Beside each record the table may keep a small `Step` by value, in the same packed order:
/// what the passes over every record read and write, walked in order instead of chased
/// through the records one allocation at a time. It moves with its record's place.

template <class Entry, class Step = NoStep>
class EntryTable {
public:
    static constexpr bool HasSteps = !std::is_same_v<Step, NoStep>;

    /// Takes `entry` in and returns its slot; a slot freed earlier is used again.
    std::uint32_t Add(std::unique_ptr<Entry> entry) {
        std::uint32_t slot;
        if (freeSlots_.empty()) {
            slot = static_cast<std::uint32_t>(indexOf_.size());
            indexOf_.push_back(Free);
        } else {
            slot = freeSlots_.back();
            freeSlots_.pop_back();
        }
        entry->slot = slot;
        entry->index = packed_.size();
        indexOf_[slot] = static_cast<std::uint32_t>(packed_.size());
        packed_.push_back(std::move(entry));
        if constexpr (HasSteps)
            steps_.emplace_back();
        return slot;
    }

    /// Frees the record in `slot`; a slot that holds none is left alone.
    void Remove(std::uint32_t slot) {
        Entry* entry = Find(slot);
        if (!entry)
            return;
        const std::size_t index = entry->index;
        std::unique_ptr<Entry> gone = std::move(packed_[index]);
        if (index + 1 != packed_.size()) {
            packed_[index] = std::move(packed_.back());
            packed_[index]->index = index;
            indexOf_[packed_[index]->slot] = static_cast<std::uint32_t>(index);
            if constexpr (HasSteps)
                steps_[index] = steps_.back();
        }
        packed_.pop_back();
        if constexpr (HasSteps)
            steps_.pop_back();
        indexOf_[slot] = Free;
        freeSlots_.push_back(slot);
    }

    /// The record in `slot`, or nullptr when the slot holds none.
    Entry* Find(std::uint32_t slot) const {
        if (slot >= indexOf_.size() || indexOf_[slot] == Free)
            return nullptr;
        return packed_[indexOf_[slot]].get();
    }

    std::size_t size() const { return packed_.size(); }
    bool empty() const { return packed_.empty(); }
    /// By place in the packed list, which changes as records leave.
    Entry& operator[](std::size_t index) const { return *packed_[index]; }
    /// The step kept beside the record at `index` in the packed list.
    Step& StepAt(std::size_t index) requires HasSteps { return steps_[index]; }
    const Step& StepAt(std::size_t index) const requires HasSteps { return steps_[index]; }
    auto begin() const { return packed_.begin(); }
    auto end() const { return packed_.end(); }
    void clear() {
        packed_.clear();
        steps_.clear();
        indexOf_.clear();
        freeSlots_.clear();
    }

private:
    static constexpr std::uint32_t Free = std::numeric_limits<std::uint32_t>::max();

    std::vector<std::unique_ptr<Entry>> packed_;
    std::vector<Step> steps_;            // by place in `packed_`; empty without a `Step`
    std::vector<std::uint32_t> indexOf_; // by slot: the place in `packed_`, or Free
    std::vector<std::uint32_t> freeSlots_;
};

} // namespace engine::detail
