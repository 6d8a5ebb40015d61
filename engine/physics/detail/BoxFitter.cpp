#include "engine/physics/detail/BoxFitter.h"

#include "engine/physics/detail/BulletConversions.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/WorldState.h"

namespace engine::detail {

namespace {

// Gives `object` the box's extent. One still holding its object is set again all the same
// (unless a sensor): touching it keeps it among the broadphase's moving objects, which is
// cheap; left alone, it would be moved to the resting ones and back. Sensors have no resting
// ones.
void Apply(WorldState& state, btCollisionObject& object, const LookAheadBox& box, bool renewed,
           bool sensor) {
    state.counts.boxRenewals += renewed ? 1 : 0;
    if (renewed || !sensor)
        state.broadphase->setAabb(object.getBroadphaseHandle(), ToBullet(box.Min()),
                                  ToBullet(box.Max()), state.dispatcher.get());
}

// As the world's own box update: contacts are kept up to this far apart.
btVector3 ContactThreshold() {
    return btVector3(gContactBreakingThreshold, gContactBreakingThreshold,
                     gContactBreakingThreshold);
}

} // namespace

void BoxFitter::MoveProxy(ColliderEntry& entry, ColliderStep& step) {
    Vector3 min;
    Vector3 max;
    if (step.lazy) {
        // As Bullet bounds a sphere, without a look at its object or shape.
        const Vector3 extent{step.radius, step.radius, step.radius};
        min = step.position - extent;
        max = step.position + extent;
    } else {
        btVector3 low;
        btVector3 high;
        entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), low, high);
        min = FromBullet(low);
        max = FromBullet(high);
    }
    const bool renewed = step.box.Fit(min, max, entry.trigger);
    Apply(state_, *entry.object, step.box, renewed, entry.record.sensor);
}

void BoxFitter::MoveProxy(BodyEntry& entry) {
    if (entry.record.layers == 0)
        return; // no collider: nothing can meet it
    btRigidBody& rigid = *entry.rigid;
    btVector3 min;
    btVector3 max;
    rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), min, max);
    const btVector3 threshold = ContactThreshold();
    const bool renewed = entry.box.Fit(FromBullet(min - threshold), FromBullet(max + threshold));
    Apply(state_, rigid, entry.box, renewed, false);
}

void BoxFitter::FitMovingBody(BodyEntry& entry) {
    if (entry.record.layers == 0)
        return;
    btRigidBody& rigid = *entry.rigid;
    const btCollisionShape& shape = *rigid.getCollisionShape();
    btVector3 min;
    btVector3 max;
    shape.getAabb(rigid.getWorldTransform(), min, max);
    // During a step this is where the body is headed; after it, where it is.
    btVector3 nextMin;
    btVector3 nextMax;
    shape.getAabb(rigid.getInterpolationWorldTransform(), nextMin, nextMax);
    min.setMin(nextMin);
    max.setMax(nextMax);
    const btVector3 threshold = ContactThreshold();
    min -= threshold;
    max += threshold;
    // Its own velocity says where it goes next.
    const btVector3 step = rigid.getLinearVelocity() * state_.lastStep;
    const bool renewed = entry.box.FitFrom(FromBullet(min - step), FromBullet(max - step),
                                           FromBullet(min), FromBullet(max));
    Apply(state_, rigid, entry.box, renewed, false);
}

} // namespace engine::detail
