/*
 * Keeps the tie between a tween and a scene object in step on both sides: the fields in the record
 * and the entry in the runtime's object links. An entry carries a key made from the tween's
 * handle, so when the object links report it the tween is looked up afresh, and one that has
 * already ended is passed over. Ending goes through the player, which in turn calls Unlink.
 */
#include "engine/tweens/detail/TweenLinks.h"

#include "engine/runtime/detail/ObjectLinks.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/detail/TweenPlayer.h"
#include "engine/tweens/detail/TweenSlots.h"

namespace engine {

// The callback captures this, so the object must stay at one address. It ends the tween without
// completing it.
TweenLinks::TweenLinks(ObjectLinks& links, TweenSlots& slots, TweenPlayer& player)
    : links_(links), slots_(slots), player_(player),
      owner_(links.AddOwner([this](std::uint64_t key) {
          TweenSlots::Busy busy(slots_);
          if (TweenRecord* record = slots_.Find(TweenSlots::FromKey(key)))
              player_.End(*record);
      })) {}

void TweenLinks::Link(TweenRecord& record, SceneObject& object, TweenLink link) {
    // Must come first: linkId is overwritten below, and the old entry could then no longer be
    // untied.
    Unlink(record);
    record.linkedTo = Ref<SceneObject>(&object);
    record.extras->link = link;
    record.linked = true;
    const Transform* transform = record.HoldsFloat() ? nullptr : record.others.transform.Get();
    // False lets Step skip the tie for a started tween, since losing its own transform already
    // shows when it writes.
    record.checkLink =
        !(link == TweenLink::EndOnDestroy && transform && &transform->Owner() == &object);
    record.extras->linkId =
        links_.Tie(object, owner_, TweenSlots::Key(TweenSlots::HandleOf(record)),
                   link == TweenLink::EndOnDisableOrDestroy);
}

void TweenLinks::Unlink(TweenRecord& record) {
    if (!record.linked)
        return;
    links_.Untie(record.extras->linkId);
    record.linked = false;
    record.checkLink = false;
    record.linkedTo = {};
    record.extras->linkId = 0;
}

// Ask only about linked tweens: Unlink empties linkedTo, which would read here as a destroyed
// object.
bool TweenLinks::Broken(const TweenRecord& record) {
    const SceneObject* object = record.linkedTo.Get();
    return !object || (record.extras->link == TweenLink::EndOnDisableOrDestroy &&
                       !object->ActiveInHierarchy());
}

int TweenLinks::KillLinked(const SceneObject& object, bool complete) {
    TweenSlots::Busy busy(slots_);
    int ended = 0;
    for (const std::uint64_t key : links_.Entries(object, owner_)) {
        TweenRecord* record = slots_.Find(TweenSlots::FromKey(key));
        // A callback of an earlier one may have ended it or tied it elsewhere.
        if (!record || !record->linked || !(record->linkedTo == &object))
            continue;
        ++ended;
        if (complete)
            player_.CompleteNow(*record);
        else
            player_.End(*record);
    }
    return ended;
}

} // namespace engine
