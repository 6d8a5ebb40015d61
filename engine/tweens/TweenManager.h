#pragma once

#include "engine/runtime/Runtime.h"
#include "engine/tweens/Sequence.h"
#include "engine/tweens/Tween.h"
#include "engine/tweens/detail/TweenLinks.h"
#include "engine/tweens/detail/TweenPlayer.h"
#include "engine/tweens/detail/TweenRecord.h"
#include "engine/tweens/detail/TweenSlots.h"
#include "engine/tweens/detail/TweenTimeline.h"

#include <cstddef>
#include <utility>

namespace engine {

class ObjectLinks;
class SceneObject;

/// Runs every tween of one runtime: its slots hold the tweens, its player advances them,
/// sequences go through its timeline, and ties to objects through its links. Game code goes
/// through `Tweens` and the `Tween` handles rather than this.
class TweenManager {
public:
    explicit TweenManager(ObjectLinks& links);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    /// The manager of the current runtime, or nullptr when there is none; with
    /// `logIfNone`, saying so. Inline: every call on a tween handle starts here.
    static TweenManager* Current(bool logIfNone = false) {
        Runtime* runtime = Runtime::TryCurrent();
        if (!runtime) {
            if (logIfNone)
                NoRuntime();
            return nullptr;
        }
        return &runtime->Tweens();
    }

    /// Advances the tweens of one update kind by `delta` seconds. Tweens made during the
    /// update first advance in the next one.
    void Advance(TweenUpdate update, float delta) { player_.Advance(update, delta); }

    /// Tweens that have not ended, those inside sequences included.
    std::size_t ActiveCount() const { return slots_.ActiveCount(); }
    /// Ends every tween linked to `object`; returns how many ended.
    int KillLinked(const SceneObject& object, bool complete) {
        return links_.KillLinked(object, complete);
    }
    /// Ends every tween; returns how many ended.
    int KillAll(bool complete);

    /// Starts running the tween `record` describes (its target, shape, values, duration and
    /// setter or transform), reading its start through `getter` if given; the rest of its
    /// state is reset here.
    Tween Add(TweenRecord record, TweenGetter getter = {}) {
        return slots_.Add(std::move(record), std::move(getter));
    }
    /// Adds an empty sequence.
    Sequence AddSequence();
    /// The record of an active tween, or nullptr once it has ended. Inline: every call on a
    /// tween handle starts here.
    TweenRecord* Find(Tween tween) { return slots_.Find(tween); }
    const TweenRecord* Find(Tween tween) const { return slots_.Find(tween); }
    /// Inline: game code asks it of its handles every frame.
    bool IsActive(Tween tween) const { return slots_.IsActive(tween); }
    /// Also finds a tween whose OnComplete is running.
    const TweenRecord* FindLive(Tween tween) const { return slots_.FindLive(tween); }

    void Kill(Tween tween, bool complete);
    void SetPaused(Tween tween, bool paused);
    void SetUpdate(Tween tween, TweenUpdate update);
    void SetLink(Tween tween, SceneObject& object, TweenLink link);
    /// Puts `child` on the timeline of `sequence` at `at` seconds. Returns false (and logs
    /// why) when it cannot go there.
    bool Nest(Tween sequence, Tween child, float at) { return timeline_.Nest(sequence, child, at); }
    /// The record of a sequence that can still take tweens and callbacks (it has not
    /// advanced and is not inside another); logs why and gives nullptr otherwise.
    TweenRecord* EditableSequence(Tween sequence) { return timeline_.EditableSequence(sequence); }
    bool IsPlaying(Tween tween) const;
    /// Seconds a tween takes on a sequence's timeline: its delay and all its loops.
    static float Span(const TweenRecord& record) { return TweenTimeline::Span(record); }

private:
    static void NoRuntime();

    TweenSlots slots_;
    TweenLinks links_;
    TweenTimeline timeline_;
    TweenPlayer player_;
};

} // namespace engine
