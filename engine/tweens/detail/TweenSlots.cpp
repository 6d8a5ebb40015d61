#include "engine/tweens/detail/TweenSlots.h"

#include <utility>

namespace engine {

namespace {

// Shared by every manager, so that a handle kept from an earlier runtime never names a
// tween of a later one.
std::uint32_t NextSerial() {
    static std::uint32_t serial = 0;
    if (++serial == 0)
        serial = 1;
    return serial;
}

} // namespace

TweenSlots::~TweenSlots() = default;

std::uint32_t TweenSlots::AllocateSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (slotCount_ == chunks_.size() * ChunkSize)
        chunks_.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    return slotCount_++;
}

void TweenSlots::PutInList(TweenRecord& record, TweenUpdate update) {
    auto& list = running_[static_cast<std::size_t>(update)];
    record.listKind = static_cast<std::uint8_t>(update);
    record.listPosition = static_cast<std::uint32_t>(list.size());
    list.push_back(record.slot);
}

Tween TweenSlots::Add(TweenRecord record) {
    const std::uint32_t slot = AllocateSlot();
    TweenRecord& stored = At(slot);
    stored = std::move(record);
    stored.serial = NextSerial();
    stored.slot = slot;
    stored.state = TweenState::Active;
    stored.paused = stored.started = stored.linked = stored.nested = false;
    stored.advanced = stored.done = false;
    stored.replacedCallbacks = 0;
    stored.hasStep = static_cast<bool>(stored.onStep);
    stored.completedLoops = 0;
    stored.position = stored.delayElapsed = 0.0f;
    stored.linkedTo = {};
    stored.linkId = 0;
    stored.parent = {};
    stored.lastTime = stored.timelinePosition = -1.0f;
    ++activeCount_;
    PutInList(stored, stored.update);
    return Tween(slot, stored.serial);
}

const TweenRecord* TweenSlots::FindLive(Tween tween) const {
    if (tween.serial_ == 0 || tween.slot_ >= slotCount_)
        return nullptr;
    const TweenRecord& record = At(tween.slot_);
    const bool live = record.state == TweenState::Active || record.state == TweenState::Ending;
    return record.serial == tween.serial_ && live ? &record : nullptr;
}

bool TweenSlots::MarkEnded(TweenRecord& record) {
    if (record.state != TweenState::Active && record.state != TweenState::Ending)
        return false;
    record.state = TweenState::Dead;
    --activeCount_;
    ++endedTotal_;
    record.listKind = TweenRecord::NoListKind;
    return true;
}

std::vector<Tween> TweenSlots::Roots() const {
    std::vector<Tween> roots;
    for (std::uint32_t slot = 0; slot < slotCount_; ++slot) {
        const TweenRecord& record = At(slot);
        if (record.state == TweenState::Active && !record.nested)
            roots.push_back(Tween(slot, record.serial));
    }
    return roots;
}

void TweenSlots::CompactLists() {
    for (std::size_t kind = 0; kind < running_.size(); ++kind) {
        auto& list = running_[kind];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            TweenRecord& record = At(list[i]);
            if (record.listKind == kind && record.listPosition == i) {
                record.listPosition = static_cast<std::uint32_t>(kept);
                list[kept++] = list[i];
            }
        }
        list.resize(kept);
    }
}

void TweenSlots::Sweep() {
    if (busy_ > 0 || ended_.empty())
        return;
    ++busy_;
    // An entry that an ended tween left in a list is harmless even once its slot is reused:
    // it names the slot at a place where the slot's new tween, appended at the end, is not.
    // So the lists are compacted only when such entries could make up half of them, rather
    // than at every end (a hit that stops an arrow's three tweens walked every list thrice).
    std::size_t listed = 0;
    for (const auto& list : running_)
        listed += list.size();
    if (listed > 3 * activeCount_ + 64)
        CompactLists();
    std::size_t released = 0;
    while (released < ended_.size()) {
        const std::size_t end = ended_.size();
        for (; released < end; ++released) {
            const std::uint32_t slot = ended_[released];
            // Dropped here, after the slot is clean: what the callbacks captured may end
            // more tweens as it goes, and those wait for the next turn of the loop.
            TweenRecord old = std::move(At(slot));
            At(slot) = TweenRecord{};
            freeSlots_.push_back(slot);
        }
    }
    ended_.clear();
    --busy_;
}

} // namespace engine
