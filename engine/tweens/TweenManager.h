#pragma once

#include "engine/tweens/Sequence.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/TweenRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class SceneObject;

/// Runs every tween of one runtime. Tweens live in fixed slots (so a callback can create,
/// kill or complete tweens mid-update without moving anything), and each update kind keeps a
/// packed list of the tweens it advances. An ended tween's slot is reused once no callback
/// is running. Game code goes through `Tweens` and the `Tween` handles rather than this.
class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// Advances the tweens of one update kind by `delta` seconds. Tweens made during the
    /// update first advance in the next one.
    void Advance(TweenUpdate update, float delta);
    /// Ends the tweens linked to `object` with EndOnDisableOrDestroy (it just went inactive).
    void ObjectDeactivated(const SceneObject& object);
    /// Ends every tween linked to `object`, which is about to be destroyed.
    void ObjectDestroyed(const SceneObject& object);

    /// Tweens that have not ended, those inside sequences included.
    std::size_t ActiveCount() const { return activeCount_; }
    /// Ends every tween linked to `object`; returns how many ended.
    int KillLinked(const SceneObject& object, bool complete);
    /// Ends every tween; returns how many ended.
    int KillAll(bool complete);

    /// Starts running the tween `record` describes (its target, shape, values, duration and
    /// accessors); the rest of its state is reset here.
    Tween Add(TweenRecord record);
    /// Adds an empty sequence.
    Sequence AddSequence();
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
        return const_cast<TweenManager*>(this)->Find(tween);
    }
    /// Also finds a tween whose OnComplete is running.
    const TweenRecord* FindLive(Tween tween) const;

    void Kill(Tween tween, bool complete);
    void SetPaused(Tween tween, bool paused);
    void SetUpdate(Tween tween, TweenUpdate update);
    void SetLink(Tween tween, SceneObject& object, TweenLink link);
    /// Puts `child` on the timeline of `sequence` at `at` seconds. Returns false (and logs
    /// why) when it cannot go there.
    bool Nest(Tween sequence, Tween child, float at);
    /// The record of a sequence that can still take tweens and callbacks (it has not
    /// advanced and is not inside another); logs why and gives nullptr otherwise.
    TweenRecord* EditableSequence(Tween sequence);
    bool IsPlaying(Tween tween) const;
    /// Seconds a tween takes on a sequence's timeline: its delay and all its loops.
    static float Span(const TweenRecord& record);

private:
    static constexpr std::uint32_t ChunkBits = 8;
    static constexpr std::uint32_t ChunkSize = 1u << ChunkBits;
    static constexpr int UpdateKinds = 3;

    // Keeps slots from being released while callbacks run; sweeps when the outermost ends.
    class Busy {
    public:
        explicit Busy(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

    private:
        TweenManager& manager_;
    };

    TweenRecord& At(std::uint32_t slot) {
        return chunks_[slot >> ChunkBits][slot & (ChunkSize - 1)];
    }
    const TweenRecord& At(std::uint32_t slot) const {
        return chunks_[slot >> ChunkBits][slot & (ChunkSize - 1)];
    }
    std::uint32_t AllocateSlot();
    void PutInList(TweenRecord& record, std::uint32_t slot, TweenUpdate update);

    void Step(TweenRecord& record, float delta);
    bool Start(TweenRecord& record);
    bool PlayTo(TweenRecord& record, int loop, float position);
    bool Render(TweenRecord& record, int loop, float position);
    bool Apply(TweenRecord& record, float eased);
    bool ApplyShape(TweenRecord& record, float eased);
    bool Write(TweenRecord& record, TweenTarget target, const TweenValue& value);
    void SetterFailed(TweenRecord& record, const std::exception& error);
    bool WriteTransform(TweenRecord& record, TweenTarget target, const TweenValue& value);
    bool Drive(TweenRecord& sequence, float position);
    float NextEvent(const TweenRecord& sequence, float from, float to, bool forward) const;
    bool DriveEntries(TweenRecord& sequence, float from, float to, bool forward);
    bool DriveChild(TweenRecord& child, float localTime, bool atEnd);
    void Rewind(TweenRecord& sequence);
    void Finish(TweenRecord& record);
    void CompleteNow(TweenRecord& record);
    void End(TweenRecord& record);
    void EndLinked(const SceneObject& object, bool disabledOnly);
    bool LinkBroken(const TweenRecord& record) const;
    void Unlink(TweenRecord& record);
    void Stepped(TweenRecord& record) {
        if (record.hasStep)
            Invoke(record, &TweenRecord::onStep, TweenRecord::StepCallback, "OnStep");
    }
    void Invoke(TweenRecord& record, std::function<void()> TweenRecord::*callback, std::uint8_t bit,
                const char* what);
    int FinalLoop(const TweenRecord& record) const;
    bool IsActive(const TweenRecord& record) const { return record.state == TweenState::Active; }
    void CompactLists();
    void Sweep();

    std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> freeSlots_;
    std::array<std::vector<std::uint32_t>, UpdateKinds> running_;
    // A linked tween's slot and its object's handle, so that ending the tweens of one object
    // scans these few bytes rather than every linked tween's record.
    struct LinkEntry {
        std::uint32_t slot;
        std::uint32_t objectIndex;
        std::uint32_t objectGeneration;
    };
    std::vector<LinkEntry> linked_;
    std::vector<std::uint32_t> ended_; // dead slots waiting for release
    std::size_t activeCount_ = 0;
    std::size_t endedTotal_ = 0;
    int busy_ = 0;
    bool advancing_ = false;
};

} // namespace engine
