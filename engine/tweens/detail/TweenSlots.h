#pragma once

#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Where the tweens of one manager live: fixed slots (so that a callback can create, kill
/// or complete tweens mid-update without moving anything), a serial per tween so that old
/// handles name nothing, and for each update kind a packed list of the slots it advances.
/// An ended tween's slot is reused once no callback is running.
class TweenSlots {
public:
    static constexpr int UpdateKinds = 3;

    /// Keeps slots from being released while callbacks run; sweeps when the outermost ends.
    class Busy {
    public:
        explicit Busy(TweenSlots& slots) : slots_(slots) { ++slots_.busy_; }
        ~Busy() {
            if (--slots_.busy_ == 0)
                slots_.Sweep();
        }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenSlots& slots_;
    };

    TweenSlots() = default;
    ~TweenSlots();
    TweenSlots(const TweenSlots&) = delete;
    TweenSlots& operator=(const TweenSlots&) = delete;

    /// Stores a new tween from `record` and puts it on the list of its update kind. The
    /// state a running tween keeps is reset here.
    Tween Add(TweenRecord record);
    /// The record of an active tween, or nullptr once it has ended. Inline: every call on a
    /// tween handle starts here.
    TweenRecord* Find(Tween tween) {
        if (tween.serial_ == 0 || tween.slot_ >= slotCount_)
            return nullptr;
        TweenRecord& record = At(tween.slot_);
        return record.serial == tween.serial_ && record.state == TweenState::Active ? &record
                                                                                    : nullptr;
    }
    const TweenRecord* Find(Tween tween) const {
        return const_cast<TweenSlots*>(this)->Find(tween);
    }
    /// Also finds a tween whose OnComplete is running.
    const TweenRecord* FindLive(Tween tween) const;
    TweenRecord& At(std::uint32_t slot) {
        return chunks_[slot >> ChunkBits][slot & (ChunkSize - 1)];
    }
    const TweenRecord& At(std::uint32_t slot) const {
        return chunks_[slot >> ChunkBits][slot & (ChunkSize - 1)];
    }
    static Tween HandleOf(const TweenRecord& record) { return Tween(record.slot, record.serial); }
    /// A tween as one number, to hand to the object links, and back.
    static std::uint64_t Key(Tween tween) {
        return static_cast<std::uint64_t>(tween.slot_) << 32 | tween.serial_;
    }
    static Tween FromKey(std::uint64_t key) {
        return Tween(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key));
    }

    /// The slots advanced by one update kind. An entry counts only while the record says
    /// it is at that place of that list; others are left over from moves and ends.
    const std::vector<std::uint32_t>& Running(std::uint8_t kind) const { return running_[kind]; }
    void PutInList(TweenRecord& record, TweenUpdate update);
    /// Marks an active or completing tween ended; false if it already was.
    bool MarkEnded(TweenRecord& record);
    /// Hands an ended tween's slot back, to be reused once no callback runs. Apart from
    /// MarkEnded, so that the slot stays as it is while the tween's OnKill runs.
    void Release(const TweenRecord& record) { ended_.push_back(record.slot); }
    /// Tweens not inside a sequence that have not ended, as they are now.
    std::vector<Tween> Roots() const;

    /// Tweens that have not ended, those inside sequences included.
    std::size_t ActiveCount() const { return activeCount_; }
    /// Tweens ended since the slots were made.
    std::size_t EndedTotal() const { return endedTotal_; }

private:
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

    std::uint32_t AllocateSlot();
    void CompactLists();
    void Sweep();

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> freeSlots_;
    std::array<std::vector<std::uint32_t>, UpdateKinds> running_;
    std::vector<std::uint32_t> ended_; // dead slots waiting for release
    std::size_t activeCount_ = 0;
    std::size_t endedTotal_ = 0;
    int busy_ = 0;
};

} // namespace engine
