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

TweenRecord& TweenSlots::Lane::Append() {
    if (size_ == chunks_.size() * ChunkSize)
        chunks_.push_back(std::make_unique<TweenRecord[]>(ChunkSize));
    TweenRecord& record = chunks_[size_ >> ChunkBits][size_ & (ChunkSize - 1)];
    ++size_;
    return record;
}

std::uint32_t TweenSlots::AllocateSlot() {
    if (!freeSlots_.empty()) {
        const std::uint32_t slot = freeSlots_.back();
        freeSlots_.pop_back();
        return slot;
    }
    if (records_.size() == extras_.size() * ExtrasChunkSize)
        extras_.push_back(std::make_unique<TweenExtras[]>(ExtrasChunkSize));
    records_.push_back(nullptr);
    activeSerials_.push_back(0);
    homes_.push_back(TweenRecord::NoLane);
    return static_cast<std::uint32_t>(records_.size() - 1);
}

Tween TweenSlots::Add(TweenRecord record, TweenGetter getter) {
    const std::uint32_t slot = AllocateSlot();
    // Every tween starts with game-time updates; its extras were cleared on release.
    const auto kind = static_cast<std::uint8_t>(TweenUpdate::GameTime);
    TweenRecord& stored = lanes_[kind].Append();
    stored = std::move(record);
    TweenExtras& extras = ExtrasOf(slot);
    extras.serial = NextSerial();
    extras.slot = slot;
    extras.state = TweenState::Active;
    extras.getter = std::move(getter);
    stored.extras = &extras;
    stored.lane = kind;
    stored.paused = stored.started = stored.linked = stored.checkLink = stored.hasStep = false;
    stored.plain = false;
    stored.completedLoops = 0;
    stored.position = 0.0f;
    stored.linkedTo = {};
    records_[slot] = &stored;
    activeSerials_[slot] = extras.serial;
    homes_[slot] = kind;
    ++activeCount_;
    return Tween(slot, extras.serial);
}

void TweenSlots::SetUpdate(TweenRecord& record, TweenUpdate update) {
    record.extras->update = update;
    // No update advances it until it lies in its new lane.
    record.lane = TweenRecord::NoLane;
    moves_.push_back(record.extras->slot);
    Sweep();
}

void TweenSlots::Move(std::uint32_t slot) {
    TweenRecord* record = records_[slot];
    if (!record || record->extras->state != TweenState::Active || record->extras->nested)
        return;
    // At the end of the new lane, as a tween made now would be.
    const auto kind = static_cast<std::uint8_t>(record->extras->update);
    TweenRecord& moved = lanes_[kind].Append();
    moved = std::move(*record);
    moved.lane = kind;
    *record = TweenRecord{};
    ++lanes_[homes_[slot]].husks_;
    records_[slot] = &moved;
    homes_[slot] = kind;
}

const TweenRecord* TweenSlots::FindLive(Tween tween) const {
    if (tween.serial_ == 0 || tween.slot_ >= records_.size())
        return nullptr;
    const TweenRecord* record = records_[tween.slot_];
    if (!record || record->extras->serial != tween.serial_)
        return nullptr;
    return record->extras->state == TweenState::Active ||
                   record->extras->state == TweenState::Ending
               ? record
               : nullptr;
}

bool TweenSlots::MarkEnded(TweenRecord& record) {
    if (record.extras->state != TweenState::Active && record.extras->state != TweenState::Ending)
        return false;
    record.extras->state = TweenState::Dead;
    activeSerials_[record.extras->slot] = 0;
    --activeCount_;
    ++endedTotal_;
    record.lane = TweenRecord::NoLane;
    return true;
}

std::vector<Tween> TweenSlots::Roots() const {
    std::vector<Tween> roots;
    for (std::uint32_t slot = 0; slot < records_.size(); ++slot) {
        const TweenRecord* record = records_[slot];
        if (record && record->extras->state == TweenState::Active && !record->extras->nested)
            roots.push_back(Tween(slot, record->extras->serial));
    }
    return roots;
}

void TweenSlots::Compact(std::uint8_t kind) {
    Lane& lane = lanes_[kind];
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < lane.size_; ++i) {
        TweenRecord& record = lane.chunks_[i >> Lane::ChunkBits][i & (Lane::ChunkSize - 1)];
        if (!record.extras)
            continue; // left behind by an end or a move
        if (kept != i) {
            TweenRecord& place =
                lane.chunks_[kept >> Lane::ChunkBits][kept & (Lane::ChunkSize - 1)];
            place = std::move(record);
            record = TweenRecord{};
            records_[place.extras->slot] = &place;
        }
        ++kept;
    }
    lane.size_ = kept;
    lane.husks_ = 0;
}

void TweenSlots::Sweep() {
    if (busy_ > 0 || (ended_.empty() && moves_.empty()))
        return;
    ++busy_;
    // Dropping what ended tweens' callbacks captured may end or move more tweens as it
    // goes; those wait for the next turn of the loop.
    while (!moves_.empty() || !ended_.empty()) {
        std::vector<std::uint32_t> moves = std::move(moves_);
        moves_.clear();
        for (const std::uint32_t slot : moves)
            Move(slot);
        std::size_t released = 0;
        while (released < ended_.size()) {
            const std::size_t end = ended_.size();
            for (; released < end; ++released) {
                const std::uint32_t slot = ended_[released];
                TweenRecord* record = records_[slot];
                // Dropped here, after the slot is clean.
                TweenRecord old = std::move(*record);
                TweenExtras oldExtras = std::move(ExtrasOf(slot));
                *record = TweenRecord{};
                ExtrasOf(slot) = TweenExtras{};
                ++lanes_[homes_[slot]].husks_;
                records_[slot] = nullptr;
                freeSlots_.push_back(slot);
            }
        }
        ended_.clear();
    }
    // A lane is closed up only once ended records could make up half of it, rather than
    // at every end (a hit that stops an arrow's three tweens would walk it thrice).
    for (std::size_t kind = 0; kind < lanes_.size(); ++kind) {
        const Lane& lane = lanes_[kind];
        if (lane.husks_ > lane.size_ - lane.husks_ + 64)
            Compact(static_cast<std::uint8_t>(kind));
    }
    --busy_;
}

} // namespace engine
