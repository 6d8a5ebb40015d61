#pragma once

#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Where the tweens of one manager live. For each update kind a lane holds the records in
/// the order that kind advances them, so an update walks memory straight through. Records
/// never move while a callback may run (a callback can create, kill or complete tweens
/// mid-update); only when none runs are they moved to the lane of a new update kind, and
/// lanes with many ended records closed up. A serial per tween makes old handles name
/// nothing, and a slot per tween finds its record wherever it lies.
class TweenSlots {
public:
    static constexpr int UpdateKinds = 3;

    /// Keeps records in place while callbacks run; settles them when the outermost ends.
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

    /// The records of one update kind in walking order; those that are ended, inside a
    /// sequence or waiting to move to another lane have another `lane` and are passed over.
    class Lane {
    public:
        static constexpr std::uint32_t ChunkBits = 7;
        static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;

        std::uint32_t Size() const { return size_; }
        std::uint32_t ChunkCount() const { return static_cast<std::uint32_t>(chunks_.size()); }
        TweenRecord* Chunk(std::uint32_t chunk) { return chunks_[chunk].get(); }

    private:
        friend class TweenSlots;
        TweenRecord& Append();

        std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
        std::uint32_t size_ = 0;
        std::uint32_t husks_ = 0; // records left behind by ends and moves
    };

    TweenSlots() = default;
    ~TweenSlots();
    TweenSlots(const TweenSlots&) = delete;
    TweenSlots& operator=(const TweenSlots&) = delete;

    /// Stores a new tween from `record` at the end of the lane of its update kind, with
    /// `getter` in its extras. The state a running tween keeps is reset here.
    Tween Add(TweenRecord record, TweenGetter getter);
    /// The record of an active tween, or nullptr once it has ended. Inline: every call on a
    /// tween handle starts here.
    TweenRecord* Find(Tween tween) { return IsActive(tween) ? records_[tween.slot_] : nullptr; }
    const TweenRecord* Find(Tween tween) const {
        return const_cast<TweenSlots*>(this)->Find(tween);
    }
    /// Whether the tween is active, from one number per slot: game code asks this of its
    /// handles every frame, and neither the record nor its extras need be read for it.
    bool IsActive(Tween tween) const {
        return tween.serial_ != 0 && tween.slot_ < activeSerials_.size() &&
               activeSerials_[tween.slot_] == tween.serial_;
    }
    /// Also finds a tween whose OnComplete is running.
    const TweenRecord* FindLive(Tween tween) const;
    static Tween HandleOf(const TweenRecord& record) {
        return Tween(record.extras->slot, record.extras->serial);
    }
    /// A tween as one number, to hand to the object links, and back.
    static std::uint64_t Key(Tween tween) {
        return static_cast<std::uint64_t>(tween.slot_) << 32 | tween.serial_;
    }
    static Tween FromKey(std::uint64_t key) {
        return Tween(static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key));
    }

    Lane& LaneOf(std::uint8_t kind) { return lanes_[kind]; }
    /// Makes `update` advance the tween: at once when no callback runs, else when the last
    /// one ends (until then no update advances it).
    void SetUpdate(TweenRecord& record, TweenUpdate update);
    /// Marks an active tween as completing: its OnComplete is about to run.
    void MarkEnding(TweenRecord& record) {
        record.extras->state = TweenState::Ending;
        activeSerials_[record.extras->slot] = 0;
    }
    /// Marks an active or completing tween ended; false if it already was.
    bool MarkEnded(TweenRecord& record);
    /// Hands an ended tween's slot back, to be reused once no callback runs. Apart from
    /// MarkEnded, so that the record stays as it is while the tween's OnKill runs.
    void Release(const TweenRecord& record) { ended_.push_back(record.extras->slot); }
    /// Tweens not inside a sequence that have not ended, as they are now.
    std::vector<Tween> Roots() const;

    /// Tweens that have not ended, those inside sequences included.
    std::size_t ActiveCount() const { return activeCount_; }
    /// Tweens ended since the slots were made.
    std::size_t EndedTotal() const { return endedTotal_; }

private:
    std::uint32_t AllocateSlot();
    void Move(std::uint32_t slot);
    void Compact(std::uint8_t kind);
    void Sweep();

    std::array<Lane, UpdateKinds> lanes_;
    static constexpr std::uint32_t ExtrasChunkBits = 8;
    static constexpr std::uint32_t ExtrasChunkSize = 1u << ExtrasChunkBits;
    TweenExtras& ExtrasOf(std::uint32_t slot) {
        return extras_[slot >> ExtrasChunkBits][slot & (ExtrasChunkSize - 1)];
    }

    std::vector<TweenRecord*> records_; // by slot; nullptr for a free slot
    // By slot: the serial of the active tween there, 0 when none is (kept with its state).
    std::vector<std::uint32_t> activeSerials_;
    // By slot, in chunks so that they never move.
    std::vector<std::unique_ptr<TweenExtras[]>> extras_;
    std::vector<std::uint8_t> homes_; // by slot: the lane its record lies in
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> ended_; // slots of ended tweens waiting for release
    std::vector<std::uint32_t> moves_; // slots waiting to move to another lane
    std::size_t activeCount_ = 0;
    std::size_t endedTotal_ = 0;
    int busy_ = 0;
};

} // namespace engine
