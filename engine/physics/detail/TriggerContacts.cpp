#include "engine/physics/detail/TriggerContacts.h"

#include "engine/physics/Collider.h"
#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <bit>

namespace engine::detail {

namespace {

// Metres of room around the bounds last fitted, far above what rounding could make of them:
// the shape tests decide, these only spare the ones that cannot meet.
const btVector3 Room(1e-3f, 1e-3f, 1e-3f);

} // namespace

void TriggerContacts::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                   const btDispatcherInfo& info) {
    const Record& a = Record::Of(pair.m_pProxy0);
    const Record& b = Record::Of(pair.m_pProxy1);
    if (a.trigger || b.trigger) {
        // Triggers never get contact points: the exact shape test is all they need.
        static_cast<WorldState::Dispatcher&>(dispatcher).contacts->FindTriggerOverlaps(pair, a, b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void TriggerContacts::AddOverlap(const ColliderEntry& trigger, const ColliderEntry& touched) {
    overlaps_.push_back(
        trigger.serial < touched.serial
            ? Overlap{trigger.serial, touched.serial, trigger.collider, touched.collider}
            : Overlap{touched.serial, trigger.serial, touched.collider, trigger.collider});
}

bool TriggerContacts::BoundsMeet(const ColliderEntry& trigger, const Record& other) const {
    // The broadphase boxes reach ahead of what moves, so they meet well before the shapes
    // do; the bounds last fitted are where the shapes are now. A body's box holds its solids.
    const LookAheadBox& box = state_.StepOf(trigger).box;
    btVector3 min = ToBullet(box.LastMin()) - Room;
    btVector3 max = ToBullet(box.LastMax()) + Room;
    if (other.kind == Record::Kind::Body) {
        const btBroadphaseProxy& proxy = *other.body->rigid->getBroadphaseHandle();
        return TestAabbAgainstAabb2(min, max, proxy.m_aabbMin, proxy.m_aabbMax);
    }
    const LookAheadBox& otherBox = state_.StepOf(*other.collider).box;
    return TestAabbAgainstAabb2(min, max, ToBullet(otherBox.LastMin()),
                                ToBullet(otherBox.LastMax()));
}

void TriggerContacts::FindTriggerOverlaps(btBroadphasePair& pair, const Record& a,
                                          const Record& b) {
    // One side is a trigger, which always has an object to itself.
    const Record& single = a.trigger ? a : b;
    const Record& other = a.trigger ? b : a;
    const ColliderEntry& trigger = *single.collider;
    const bool body = other.kind == Record::Kind::Body;
    if (other.kind == Record::Kind::Ground)
        return;

    // The pair keeps which of the other side's colliders overlapped (one bit each), and when
    // that was worked out: while neither side has moved since, the answer stands.
    const bool keepable = sizeof(std::uintptr_t) >= 8 && (!body || other.body->solids.size() <= 32);
    const auto cached = reinterpret_cast<std::uintptr_t>(pair.m_internalInfo1);
    const auto cachedAt = static_cast<std::uint32_t>(static_cast<std::uint64_t>(cached) >> 32);
    if (keepable && cachedAt != 0 && single.movedAt < cachedAt && other.movedAt < cachedAt) {
        for (auto bits = static_cast<std::uint32_t>(cached); bits != 0; bits &= bits - 1)
            AddOverlap(trigger,
                       body ? *other.body->solids[std::countr_zero(bits)] : *other.collider);
        return;
    }
    std::uint32_t touching = 0;
    if (BoundsMeet(trigger, other)) {
        const ColliderShape& triggerShape = state_.WorldShape(trigger);
        const SceneObject& triggerObject = trigger.collider->Owner();
        const LayerMatrix& layers = state_.layers;
        // Shapes first: the objects (and their layers) are only looked at for real overlaps.
        auto touches = [&](const ColliderEntry& touched) {
            if (trigger.body && trigger.body == touched.body)
                return false;
            ++state_.counts.triggerTests;
            if (!ColliderShape::Overlap(triggerShape, state_.WorldShape(touched)))
                return false;
            const SceneObject& touchedObject = touched.collider->Owner();
            return &touchedObject != &triggerObject &&
                   layers.Collide(triggerObject.Layer(), touchedObject.Layer());
        };
        if (body) {
            const auto& solids = other.body->solids;
            for (std::size_t i = 0; i < solids.size(); ++i)
                if (touches(*solids[i])) {
                    if (i < 32)
                        touching |= 1u << i;
                    AddOverlap(trigger, *solids[i]);
                }
        } else if (touches(*other.collider)) {
            touching = 1;
            AddOverlap(trigger, *other.collider);
        }
    }
    if (keepable)
        pair.m_internalInfo1 = reinterpret_cast<void*>(
            static_cast<std::uintptr_t>(static_cast<std::uint64_t>(state_.tick) << 32 | touching));
}

void TriggerContacts::CollectStarts() {
    std::sort(overlaps_.begin(), overlaps_.end());
    std::size_t before = 0;
    for (const Overlap& overlap : overlaps_) {
        while (before < previous_.size() && previous_[before] < overlap)
            ++before;
        if (before < previous_.size() && previous_[before].SamePair(overlap))
            continue;
        started_.push_back({overlap.a, overlap.b});
    }
    previous_.swap(overlaps_);
    overlaps_.clear();
}

} // namespace engine::detail
