/*
 * Carries out operations on tweens by looking up the record for a handle and passing it to the
 * part that owns the work: the slots for storage and update lanes, the player for ending and
 * completing, the links for ties to objects. A handle whose tween has ended finds no record, and
 * the operation then does nothing. Pausing and the update kind belong to the outermost sequence,
 * not to the tweens inside it.
 */
#include "engine/tweens/TweenManager.h"

#include "engine/core/Log.h"

#include <utility>
#include <vector>

namespace engine {

// Members are built in the order the class declares them, so links_ and timeline_ receive a
// player_ that does not exist yet: their constructors may keep the reference but not call through
// it.
TweenManager::TweenManager(ObjectLinks& links)
    : links_(links, slots_, player_), timeline_(slots_, player_),
      player_(slots_, timeline_, links_) {}

TweenManager::~TweenManager() = default;

void TweenManager::NoRuntime() {
    Log::Error("tweens need a runtime: create an engine::Runtime first");
}

Sequence TweenManager::AddSequence() {
    TweenRecord record(TweenTarget::Sequence);
    // Render passes a sequence's progress through this ease to find the point on its timeline;
    // Linear makes the children run at their own pace.
    record.ease = Ease::Linear;
    return Sequence(Add(std::move(record)));
}

void TweenManager::Kill(Tween tween, bool complete) {
    // Taken before the lookup so that it covers the whole time the record is in use, callbacks
    // included.
    TweenSlots::Busy busy(slots_);
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    if (complete)
        player_.CompleteNow(*record);
    else
        player_.End(*record);
}

int TweenManager::KillAll(bool complete) {
    TweenSlots::Busy busy(slots_);
    // Only the tweens there now: those that callbacks make meanwhile keep running.
    const std::vector<Tween> roots = slots_.Roots();
    const std::size_t before = slots_.EndedTotal();
    for (const Tween tween : roots) {
        // Looked up again on each turn, because a callback of an earlier tween may have ended this
        // one.
        if (TweenRecord* record = Find(tween)) {
            if (complete)
                player_.CompleteNow(*record);
            else
                player_.End(*record);
        }
    }
    // A difference of totals also counts tweens that end along with a root: a sequence of two
    // tweens adds 3, though it is one root.
    return static_cast<int>(slots_.EndedTotal() - before);
}

void TweenManager::SetPaused(Tween tween, bool paused) {
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    ENGINE_REQUIRE(!record->extras->nested,
                   "a tween inside a sequence cannot be paused or played on its own; "
                   "pause or play the sequence");
    record->paused = paused;
}

void TweenManager::SetUpdate(Tween tween, TweenUpdate update) {
    TweenRecord* record = Find(tween);
    if (!record)
        return;
    ENGINE_REQUIRE(!record->extras->nested, "a tween inside a sequence advances with the sequence; "
                                            "set the update kind on the sequence");
    if (record->extras->update == update)
        return;
    slots_.SetUpdate(*record, update);
}

void TweenManager::SetLink(Tween tween, SceneObject& object, TweenLink link) {
    if (TweenRecord* record = Find(tween))
        links_.Link(*record, object, link);
}

bool TweenManager::IsPlaying(Tween tween) const {
    const TweenRecord* record = Find(tween);
    // Climbs to the outermost sequence, whose paused flag decides for the tweens inside it.
    while (record && record->extras->nested)
        record = Find(record->extras->parent);
    return record && !record->paused;
}

} // namespace engine
