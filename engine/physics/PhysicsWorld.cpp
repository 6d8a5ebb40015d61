/*
 * Runs the physics step and answers queries, passing the detailed work to helpers that share one
 * WorldState. A step pushes moved transforms in, prepares body motion, advances the simulation,
 * writes the results back and then gathers new trigger contacts. Colliders and bodies are named by
 * ids made of a world serial and a slot; calls that take an id look its record up first, and do
 * nothing or give a zero result when there is none. Overlap and ray calls check their arguments
 * here and leave the search to the queries helper.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BodyAssembly.h"
#include "engine/physics/detail/BodyMotion.h"
#include "engine/physics/detail/BoxFitter.h"
#include "engine/physics/detail/ColliderEntry.h"
#include "engine/physics/detail/PhysicsQueries.h"
#include "engine/physics/detail/TransformPush.h"
#include "engine/physics/detail/TriggerContacts.h"
#include "engine/physics/detail/WorldState.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

namespace {

// Counts up with every world built, so an id kept from an ended world does not match a later one.
std::uint32_t nextWorldSerial = 1; // 0 is no world

} // namespace

struct PhysicsWorld::Impl {
    explicit Impl(std::uint32_t serial) : state(serial) {
        // The members are already built when this body runs, so their addresses can be handed out;
        // they stay put because the world holds Impl through a pointer.
        state.dispatcher->contacts = &contacts;
        state.world->boxes = &boxes;
    }

    // Has to stay the first member: the helpers below take references to it, and members are built
    // in order and destroyed in reverse. For the same reason push comes after assembly and boxes.
    detail::WorldState state;
    detail::BoxFitter boxes{state};
    detail::BodyAssembly assembly{state};
    detail::BodyMotion motion{state};
    detail::TransformPush push{state, assembly, boxes};
    detail::TriggerContacts contacts{state};
    detail::PhysicsQueries queries{state};
};

// Impl reads serial_, which is set in time because the class declares it before impl_.
PhysicsWorld::PhysicsWorld() : serial_(nextWorldSerial++), impl_(std::make_unique<Impl>(serial_)) {
    live_.push_back(this);
}

PhysicsWorld::~PhysicsWorld() {
    // Off the list before anything is released, so an id lookup made from here on no longer finds
    // this world.
    std::erase(live_, this);
    // Whatever is still registered is let go; the ids it holds now name nothing.
    impl_->assembly.ReleaseAll();
}

PhysicsWorld* PhysicsWorld::Holding(ColliderId id) {
    if (!id)
        return nullptr;
    // Serials are not shared, so the first match settles the answer: an empty slot in that world
    // means nullptr, with no need to look further.
    for (PhysicsWorld* world : live_)
        if (world->serial_ == id.world)
            return world->impl_->state.colliders.Find(id.slot) ? world : nullptr;
    return nullptr;
}

PhysicsWorld* PhysicsWorld::Holding(BodyId id) {
    if (!id)
        return nullptr;
    for (PhysicsWorld* world : live_)
        if (world->serial_ == id.world)
            return world->impl_->state.bodies.Find(id.slot) ? world : nullptr;
    return nullptr;
}

void PhysicsWorld::Simulate(float delta) {
    Impl& impl = *impl_;
    detail::WorldState& state = impl.state;
    ENGINE_REQUIRE(!state.stepping, "a physics step was asked for while one runs; it is skipped");
    // Comes before the delta check so that a skipped step does not hand out the previous step's
    // contacts again.
    impl.contacts.BeginStep();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps; isfinite stops infinity.
    if (!(delta > 0) || !std::isfinite(delta))
        return;
    state.stepping = true;
    impl.push.PushPlacements(true);
    impl.motion.PrepareStep(delta);
    state.lastStep = delta;
    ++state.tick; // the collision pass comes after every move pushed so far
    // No substeps: the runtime already runs fixed steps.
    state.world->stepSimulation(delta, 0);
    // The tick rises on both sides of the collision pass: starting from 7, the pass runs at 8 and
    // whatever comes after it is at 9.
    ++state.tick;
    impl.push.WriteBack();
    // Still inside the step, so Stepping() stays true until the contacts are gathered.
    impl.contacts.CollectStarts();
    state.stepping = false;
}

const std::vector<TriggerContact>& PhysicsWorld::StartedContacts() const {
    return impl_->contacts.Started();
}

bool PhysicsWorld::Stepping() const {
    return impl_->state.stepping;
}

void PhysicsWorld::SyncTransforms() {
    impl_->push.PushPlacements(false);
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->state.gravity;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->motion.SetGravity(gravity);
}

bool PhysicsWorld::GroundEnabled() const {
    return impl_->state.groundEnabled;
}

void PhysicsWorld::SetGroundEnabled(bool enabled) {
    detail::WorldState& state = impl_->state;
    // Keeps the ground from being added or removed twice.
    if (state.groundEnabled == enabled)
        return;
    state.groundEnabled = enabled;
    if (enabled) {
        // Minus one sets every bit of both the collision group and the mask.
        state.world->addCollisionObject(state.ground.get(), -1, -1);
        return;
    }
    state.world->removeCollisionObject(state.ground.get());
    // Bullet leaves sleeping bodies asleep when what they rest on is removed, so dynamic ones are
    // woken by force; otherwise they would hang in the air where the plane was.
    for (const auto& entry : state.bodies)
        if (entry->record.dynamic)
            entry->rigid->activate(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    ENGINE_REQUIRE_OR(a >= 0 && a < LayerMask::LayerCount && b >= 0 && b < LayerMask::LayerCount,
                      "layers " + std::to_string(a) + " and " + std::to_string(b) +
                          " are out of range: layers run from 0 to 31",
                      false);
    return impl_->state.layers.Collide(a, b);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    ENGINE_REQUIRE(a >= 0 && a < LayerMask::LayerCount && b >= 0 && b < LayerMask::LayerCount,
                   "cannot set whether layers " + std::to_string(a) + " and " + std::to_string(b) +
                       " collide: layers run from 0 to 31");
    // An unchanged rule returns here and spares the regrouping of everything in the world.
    if (impl_->state.layers.Collide(a, b) == collide)
        return;
    impl_->state.layers.Set(a, b, collide);
    // Pairs already found were let through by the old rules.
    impl_->assembly.RegroupAll();
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 centre, Vector3 halfExtents,
                                                Quaternion orientation, LayerMask mask,
                                                bool includeTriggers) const {
    // Zero is allowed, giving a flat box or a single point. NaN fails these comparisons and is
    // refused too.
    ENGINE_REQUIRE_OR(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0,
                      "an overlap box needs half extents of zero or more", {});
    return impl_->queries.Overlapping(
        ColliderShape::Box(centre, orientation.Normalized(), halfExtents), mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
    ENGINE_REQUIRE_OR(radius >= 0, "an overlap sphere needs a radius of zero or more", {});
    return impl_->queries.Overlapping(ColliderShape::Sphere(centre, radius), mask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                bool includeTriggers) const {
    // Scaled to unit length so that distances come out in metres: with direction (0, 0, 5) and
    // maxDistance 10 the ray still ends 10 metres away, not 50. The check below relies on a zero
    // direction staying zero here.
    const Vector3 unit = direction.Normalized();
    ENGINE_REQUIRE_OR(unit != Vector3::Zero(), "a ray needs a direction that is not zero",
                      std::nullopt);
    // Zero, negative and NaN lengths count as a miss and are not reported as errors.
    if (!(maxDistance > 0))
        return std::nullopt;
    return impl_->queries.CastRay(origin, unit, maxDistance, mask, includeTriggers);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->state.colliders.size();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->state.bodies.size();
}

PhysicsCounts PhysicsWorld::Counts() const {
    const detail::WorldState& state = impl_->state;
    // Box renewals and trigger tests are counted in the state; the other four totals are kept by
    // the broadphase and the pair cache and are filled in below.
    PhysicsCounts counts = state.counts;
    counts.proxiesMade = state.broadphase->ProxiesMade();
    counts.proxiesDropped = state.broadphase->ProxiesDropped();
    counts.pairsAdded = state.pairs->PairsAdded();
    counts.pairsRemoved = state.pairs->PairsRemoved();
    return counts;
}

// A second add is refused and gives back the id the collider already has, so the caller's id stays
// valid.
ColliderId PhysicsWorld::Add(Collider& collider) {
    ENGINE_REQUIRE_OR(!impl_->state.EntryOf(&collider),
                      "a collider on '" + collider.Owner().Name() +
                          "' is already in the physics world",
                      collider.Id());
    return {impl_->state.serial, impl_->assembly.AddCollider(collider)};
}

void PhysicsWorld::Remove(ColliderId id) {
    if (detail::ColliderEntry* entry = impl_->state.Find(id))
        impl_->assembly.RemoveCollider(*entry);
}

void PhysicsWorld::Rebuild(ColliderId id) {
    if (detail::ColliderEntry* entry = impl_->state.Find(id))
        impl_->assembly.Rebuild(*entry);
}

// Rigidbody::OnEnable recognises a refused add by getting its own id back, so that return value
// has to stay as it is.
BodyId PhysicsWorld::Add(Rigidbody& body, Vector3 velocity, Vector3 angularVelocity) {
    ENGINE_REQUIRE_OR(!impl_->state.EntryOf(&body),
                      "the body of '" + body.Owner().Name() + "' is already in the physics world",
                      body.Id());
    return {impl_->state.serial, impl_->assembly.AddBody(body, velocity, angularVelocity)};
}

void PhysicsWorld::Remove(BodyId id, bool reattach) {
    if (detail::BodyEntry* entry = impl_->state.Find(id))
        impl_->assembly.RemoveBody(*entry, reattach);
}

// Mass, gravity use and the kinematic flag all arrive here; the body is put in again rather than
// having one setting patched.
void PhysicsWorld::BodySettingsChanged(BodyId id) {
    if (detail::BodyEntry* entry = impl_->state.Find(id))
        impl_->assembly.Reinsert(*entry);
}

// `angular` chooses spin over linear motion, as it does in SetBodyVelocity and PushBody.
Vector3 PhysicsWorld::BodyVelocity(BodyId id, bool angular) const {
    const detail::BodyEntry* entry = impl_->state.Find(id);
    return entry ? impl_->motion.Velocity(*entry, angular) : Vector3::Zero();
}

void PhysicsWorld::SetBodyVelocity(BodyId id, Vector3 velocity, bool angular) {
    if (detail::BodyEntry* entry = impl_->state.Find(id))
        impl_->motion.SetVelocity(*entry, velocity, angular);
}

void PhysicsWorld::PushBody(BodyId id, Vector3 amount, ForceMode mode, bool angular) {
    if (detail::BodyEntry* entry = impl_->state.Find(id))
        impl_->motion.Push(*entry, amount, mode, angular);
}

void PhysicsWorld::SetBodySleeping(BodyId id, bool sleeping) {
    if (detail::BodyEntry* entry = impl_->state.Find(id))
        impl_->motion.SetSleeping(*entry, sleeping);
}

bool PhysicsWorld::BodySleeping(BodyId id) const {
    const detail::BodyEntry* entry = impl_->state.Find(id);
    return entry && impl_->motion.Sleeping(*entry);
}

} // namespace engine
