#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Removes (and frees) entry `index` by moving the last one into its place; entries keep
// their index up to date, and queries order by serial, so the order here does not matter.
template <class Entry>
void TakeOut(std::vector<std::unique_ptr<Entry>>& entries, std::size_t index) {
    std::unique_ptr<Entry> gone = std::move(entries[index]);
    if (index + 1 != entries.size()) {
        entries[index] = std::move(entries.back());
        entries[index]->index = index;
    }
    entries.pop_back();
}

btVector3 ToBullet(Vector3 v) {
    return btVector3(v.x, v.y, v.z);
}

btQuaternion ToBullet(Quaternion q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

Vector3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

Quaternion FromBullet(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Rays without an end stop this many metres out.
constexpr float RayReach = 100000.0f;
// Bullet rounds box corners by this much (inside the box) for steadier contacts.
constexpr float BoxMargin = 0.04f;
// A collider moved by code gets a broadphase box that reaches this many steps ahead along its
// path, so that an arrow in flight needs a new box only every few steps.
constexpr int StepsAhead = 4;
// A move by code longer than this along an axis, in metres, is a teleport.
constexpr float TeleportDistance = 3.0f;
// And this much slack all round, in metres.
constexpr float BoxSlack = 0.05f;

std::unique_ptr<btCollisionShape> MakeBulletShape(const ColliderShape& shape) {
    switch (shape.GetKind()) {
    case ColliderShape::Kind::Box: {
        const Vector3 half = shape.HalfExtents();
        auto box = std::make_unique<btBoxShape>(ToBullet(half));
        box->setMargin(std::min(BoxMargin, 0.5f * std::min({half.x, half.y, half.z})));
        return box;
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(shape.Radius());
    case ColliderShape::Kind::Capsule: {
        const float height = 2 * shape.HalfSegment();
        if (shape.Axis() == 0)
            return std::make_unique<btCapsuleShapeX>(shape.Radius(), height);
        if (shape.Axis() == 2)
            return std::make_unique<btCapsuleShapeZ>(shape.Radius(), height);
        return std::make_unique<btCapsuleShape>(shape.Radius(), height);
    }
    }
    return nullptr;
}

template <class T>
void EraseValue(std::vector<T>& values, const T& value) {
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}

// Bullet's pair cache finds the pairs of a proxy that leaves (or is cleaned) by looking at
// every pair in the world; with thousands of arrows in flight, each taking its collider out
// as it hits, that was most of a step. This one also keeps each proxy's partners, so a
// leaving proxy costs only its own pairs. Every pair goes in and out through the two
// overridden calls (Bullet makes its own removals through them too).
class PairCache final : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() != before) {
            partners_[a].push_back(b);
            partners_[b].push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                                btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() != before) {
            Forget(a, b);
            Forget(b, a);
        }
        return info;
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                               btDispatcher* dispatcher) override {
        auto found = partners_.find(proxy);
        if (found == partners_.end())
            return;
        const std::vector<btBroadphaseProxy*> others = std::move(found->second);
        partners_.erase(found);
        for (btBroadphaseProxy* other : others) {
            Forget(other, proxy);
            btHashedOverlappingPairCache::removeOverlappingPair(proxy, other, dispatcher);
        }
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        auto found = partners_.find(proxy);
        if (found == partners_.end())
            return;
        for (btBroadphaseProxy* other : found->second)
            if (btBroadphasePair* pair = findPair(proxy, other))
                cleanOverlappingPair(*pair, dispatcher);
    }

private:
    void Forget(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
        auto found = partners_.find(proxy);
        if (found == partners_.end())
            return;
        std::vector<btBroadphaseProxy*>& list = found->second;
        auto at = std::find(list.begin(), list.end(), partner);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty())
            partners_.erase(found);
    }

    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
};

} // namespace

struct PhysicsWorld::Impl {
    /// What a Bullet object stands for; every Bullet object's user pointer is one.
    struct Record {
        enum class Kind { Ground, Collider, Body } kind = Kind::Ground;
        ColliderEntry* collider = nullptr;
        BodyEntry* body = nullptr;
        std::uint32_t layers = 0; // the layers of the colliders it holds, one bit each
        bool trigger = false;
        bool dynamic = false;
        std::uint32_t movedAt = 0; // the tick at which it last moved or changed
        bool sensor = false;       // its proxy is in the broadphase's sensor tree
    };

    /// Two colliders found overlapping in a step, the one that joined first first.
    struct Overlap {
        std::uint64_t first;
        std::uint64_t second;
        Collider* a;
        Collider* b;
        bool operator<(const Overlap& other) const {
            return first != other.first ? first < other.first : second < other.second;
        }
        bool SamePair(const Overlap& other) const {
            return first == other.first && second == other.second;
        }
    };

    struct Placement {
        Vector3 position;
        Quaternion rotation;
    };

    class Dispatcher final : public btCollisionDispatcher {
    public:
        Dispatcher(btCollisionConfiguration* configuration, Impl& owner)
            : btCollisionDispatcher(configuration), impl(owner) {}
        Impl& impl;
    };

    class PairFilter final : public btOverlapFilterCallback {
    public:
        explicit PairFilter(const Impl& owner) : impl(owner) {}
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            // Layers that never meet first, from the proxies themselves: in a crowd of arrows
            // most candidate pairs end here, without a look at what the proxies stand for.
            if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0)
                return false;
            return impl.PairWanted(RecordOf(a), RecordOf(b));
        }
        const Impl& impl;
    };

    /// Keeps sensors (triggers on a layer that does not meet itself, such as arrows) in a
    /// tree of their own. Arrows fly by the thousand packed close together: in the main trees
    /// every new box of one was checked against all its neighbours, only for the layers to
    /// turn each of those pairs away. Here the sensor tree never pairs its own proxies; a
    /// sensor whose box changed is paired by one box query against the main trees, and a main
    /// proxy whose box changed by one query against the sensor tree. Pairs leave as before,
    /// when the main broadphase finds that their boxes no longer meet.
    class Broadphase final : public btDbvtBroadphase {
    public:
        Broadphase(btOverlappingPairCache* pairCache, const Impl& owner)
            : btDbvtBroadphase(pairCache), sensors(pairCache), impl(owner) {
            sensors.m_deferedcollide = true; // it only keeps boxes, it never pairs by itself
        }

        btBroadphaseProxy* createProxy(const btVector3& min, const btVector3& max, int shapeType,
                                       void* object, int group, int mask,
                                       btDispatcher* dispatcher) override {
            Record& record = RecordOf(static_cast<const btCollisionObject*>(object));
            record.sensor = impl.IsSensor(record);
            if (!record.sensor) {
                auto* proxy = static_cast<btDbvtProxy*>(btDbvtBroadphase::createProxy(
                    min, max, shapeType, object, group, mask, dispatcher));
                PairWithSensors(*proxy);
                return proxy;
            }
            auto* proxy = static_cast<btDbvtProxy*>(
                sensors.createProxy(min, max, shapeType, object, group, mask, dispatcher));
            // One numbering for both trees: the pair cache tells proxies apart by it.
            proxy->m_uniqueId = ++m_gid;
            CountSensor(group, 1);
            PairSensor(*proxy);
            return proxy;
        }

        void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
            if (!RecordOf(proxy).sensor) {
                btDbvtBroadphase::destroyProxy(proxy, dispatcher);
                return;
            }
            CountSensor(proxy->m_collisionFilterGroup, -1);
            sensors.destroyProxy(proxy, dispatcher);
        }

        void setAabb(btBroadphaseProxy* absolute, const btVector3& min, const btVector3& max,
                     btDispatcher* dispatcher) override {
            auto& proxy = static_cast<btDbvtProxy&>(*absolute);
            const btDbvtVolume before = proxy.leaf->volume;
            if (RecordOf(absolute).sensor) {
                sensors.setAabb(absolute, min, max, dispatcher);
                if (Changed(before, proxy.leaf->volume))
                    PairSensor(proxy);
                return;
            }
            btDbvtBroadphase::setAabb(absolute, min, max, dispatcher);
            if (Changed(before, proxy.leaf->volume))
                PairWithSensors(proxy);
        }

        void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback,
                     const btVector3& min = btVector3(0, 0, 0),
                     const btVector3& max = btVector3(0, 0, 0)) override {
            btDbvtBroadphase::rayTest(from, to, callback, min, max);
            sensors.rayTest(from, to, callback, min, max);
        }

        void aabbTest(const btVector3& min, const btVector3& max,
                      btBroadphaseAabbCallback& callback) override {
            btDbvtBroadphase::aabbTest(min, max, callback);
            sensors.aabbTest(min, max, callback);
        }

        void calculateOverlappingPairs(btDispatcher* dispatcher) override {
            btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
            btDbvt& tree = sensors.m_sets[DYNAMIC_SET];
            tree.optimizeIncremental(1 + (tree.m_leaves * m_dupdates) / 100);
        }

        void getBroadphaseAabb(btVector3& min, btVector3& max) const override {
            btDbvtBroadphase::getBroadphaseAabb(min, max);
            const btDbvtNode* root = sensors.m_sets[DYNAMIC_SET].m_root;
            if (!root)
                return;
            if (!m_sets[DYNAMIC_SET].m_root && !m_sets[FIXED_SET].m_root) {
                min = root->volume.Mins();
                max = root->volume.Maxs();
                return;
            }
            min.setMin(root->volume.Mins());
            max.setMax(root->volume.Maxs());
        }

        void resetPool(btDispatcher* dispatcher) override {
            // It starts the numbering again, which only an empty broadphase may do.
            if (sensors.m_sets[DYNAMIC_SET].m_leaves == 0)
                btDbvtBroadphase::resetPool(dispatcher);
        }

    private:
        // Adds a pair of `proxy` with each proxy found; the pair cache's filter decides.
        struct Pairer final : btBroadphaseAabbCallback {
            Pairer(Broadphase& owner, btDbvtProxy& moved) : broadphase(owner), proxy(moved) {}
            bool process(const btBroadphaseProxy* other) override {
                if (other == &proxy ||
                    (proxy.m_collisionFilterGroup & other->m_collisionFilterMask) == 0)
                    return true;
                broadphase.m_paircache->addOverlappingPair(&proxy,
                                                           const_cast<btBroadphaseProxy*>(other));
                ++broadphase.m_newpairs;
                return true;
            }
            Broadphase& broadphase;
            btDbvtProxy& proxy;
        };

        static bool Changed(const btDbvtVolume& before, const btDbvtVolume& after) {
            return before.Mins() != after.Mins() || before.Maxs() != after.Maxs();
        }

        void CountSensor(int layers, int change) {
            for (auto bits = static_cast<std::uint32_t>(layers); bits != 0; bits &= bits - 1) {
                const int layer = std::countr_zero(bits);
                sensorCount[layer] += change;
                if (sensorCount[layer] > 0)
                    sensorLayers |= 1u << layer;
                else
                    sensorLayers &= ~(1u << layer);
            }
        }

        // Against the main trees, and against other sensors only when some sensor layer meets
        // this one's.
        void PairSensor(btDbvtProxy& proxy) {
            Pairer pairer(*this, proxy);
            const btDbvtVolume& box = proxy.leaf->volume;
            btDbvtBroadphase::aabbTest(box.Mins(), box.Maxs(), pairer);
            if ((static_cast<std::uint32_t>(proxy.m_collisionFilterMask) & sensorLayers) != 0)
                sensors.aabbTest(box.Mins(), box.Maxs(), pairer);
            m_needcleanup = true;
        }

        void PairWithSensors(btDbvtProxy& proxy) {
            if ((static_cast<std::uint32_t>(proxy.m_collisionFilterMask) & sensorLayers) == 0)
                return;
            Pairer pairer(*this, proxy);
            const btDbvtVolume& box = proxy.leaf->volume;
            sensors.aabbTest(box.Mins(), box.Maxs(), pairer);
            m_needcleanup = true;
        }

        btDbvtBroadphase sensors;
        const Impl& impl;
        int sensorCount[LayerMask::LayerCount] = {};
        std::uint32_t sensorLayers = 0; // the layers that have sensors, one bit each
    };

    /// Bullet's world, but a step renews only the boxes of the bodies it moves itself:
    /// colliders and kinematic bodies get theirs when code moves them (`PushPlacements`), with
    /// room to move in, and a body without colliders meets nothing.
    class World final : public btDiscreteDynamicsWorld {
    public:
        World(Dispatcher& dispatcher, Broadphase& broadphase, btConstraintSolver& solver,
              btCollisionConfiguration& configuration, Impl& owner)
            : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration),
              impl(owner) {}
        void updateAabbs() override;
        Impl& impl;
    };

    Impl();
    ~Impl();

    static Record& RecordOf(const btCollisionObject* object) {
        return *static_cast<Record*>(object->getUserPointer());
    }
    static Record& RecordOf(const btBroadphaseProxy* proxy) {
        return RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    static BodyEntry* BodyOf(const Record& record);
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);

    bool LayersCollide(int a, int b) const { return ((collides[a] >> b) & 1u) != 0; }
    bool MasksCollide(std::uint32_t a, std::uint32_t b) const;
    bool PairWanted(const Record& a, const Record& b) const;
    /// A trigger collider on a layer that does not meet itself: it never pairs with its kind.
    bool IsSensor(const Record& record) const;
    /// Puts a Bullet object in the world with its layers on its broadphase proxy: the group
    /// is the layers it holds, the mask every layer those meet.
    void AddToWorld(btCollisionObject& object, const Record& record);
    void AddToWorld(btRigidBody& rigid, const Record& record);
    int MeetingLayers(std::uint32_t layers) const;

    const ColliderShape& WorldShape(const ColliderEntry& collider) const;
    void Moved(ColliderEntry& collider);
    void Moved(BodyEntry& body);
    static Placement OffsetInBody(const ColliderEntry& collider, const BodyEntry& body);

    void Attach(ColliderEntry& collider, bool buildBody = true);
    void Detach(ColliderEntry& collider);
    void BuildCompound(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body);
    void Reinsert(BodyEntry& body);
    void Reinsert(ColliderEntry& collider);
    void ReinsertAll();
    void WakeBodiesIn(const btVector3& min, const btVector3& max);
    void WakeBodiesAround(const btCollisionObject& object);

    /// `forStep`: right before a step (rather than for queries between steps).
    void PushPlacements(bool forStep);
    void PushBody(BodyEntry& body, bool forStep);
    void PushCollider(ColliderEntry& collider);
    /// Sizes a trigger's shape for a new world scale while it stays in the world.
    void Resize(ColliderEntry& trigger, Vector3 scale);
    /// Keeps the broadphase box of something code moved around it.
    void MoveProxy(ColliderEntry& collider);
    void MoveProxy(BodyEntry& body);
    /// The box of a body the simulation moves: where it is and where this step takes it.
    void FitMovingBody(BodyEntry& body);
    /// Gives `object` a new broadphase box, reaching ahead as its box last moved from
    /// `lastMin`..`lastMax` (which become `min`..`max`), unless the one it has
    /// (`boxMin`..`boxMax`) still holds `min`..`max`.
    void FitBox(btCollisionObject& object, const btVector3& min, const btVector3& max,
                btVector3& boxMin, btVector3& boxMax, btVector3& lastMin, btVector3& lastMax,
                bool sensor);
    void LayerChanged(ColliderEntry& collider);
    void WriteBack();
    void FindTriggerOverlaps(btBroadphasePair& pair, const Record& a, const Record& b);
    void AddOverlap(const ColliderEntry& trigger, const ColliderEntry& touched);
    void DeliverContacts();

    std::vector<Collider*> Overlapping(const ColliderShape& query, LayerMask mask,
                                       bool includeTriggers) const;
    std::optional<RaycastHit> CastRay(Vector3 origin, Vector3 direction, float maxDistance,
                                      LayerMask mask, bool includeTriggers) const;

    PairFilter filter{*this};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<Dispatcher> dispatcher;
    std::unique_ptr<PairCache> pairs;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<World> world;
    std::unique_ptr<btEmptyShape> emptyShape;
    std::unique_ptr<btStaticPlaneShape> groundShape;
    std::unique_ptr<btCollisionObject> ground;
    Record groundRecord;
    bool groundEnabled = true;
    Vector3 gravity{0, -9.81f, 0};
    std::uint32_t collides[LayerMask::LayerCount];
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::uint64_t nextSerial = 1;
    /// Counts moves and collision passes, so that a pass can tell what moved since the last.
    std::uint32_t tick = 1;
    float lastStep = 0.02f;        // seconds: how far ahead a moving body's box looks
    std::vector<Overlap> overlaps; // found by this step's collision pass
    std::vector<Overlap> previous; // those of the step before, sorted
};

/// A live collider as the world keeps it.
struct PhysicsWorld::ColliderEntry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0; // order of joining; queries list colliders by it
    std::size_t index = 0;    // in Impl::colliders
    Impl::Record record;
    /// False while its object is on its way out (or between a body leaving and the next
    /// step): it has no Bullet part then.
    bool placed = false;
    ColliderShape shape; // at the origin, sized for `scale`
    // Its shape in the world, worked out again only after it moved.
    mutable ColliderShape worldShape;
    mutable bool worldShapeStale = true;
    std::unique_ptr<btCollisionShape> bulletShape;
    /// Its own Bullet object when it stands alone or is a trigger; else it is a child of
    /// its body's compound shape.
    std::unique_ptr<btCollisionObject> object;
    BodyEntry* body = nullptr; // the body it is part of, or follows as a trigger
    int childIndex = -1;
    // The shape's centre frame relative to the Bullet object that holds it.
    Vector3 offsetPosition;
    Quaternion offsetRotation = Quaternion::Identity();
    // The box the broadphase has for `object`, which may reach ahead of it.
    btVector3 boxMin;
    btVector3 boxMax;
    btVector3 lastMin{0, 0, 0}; // its own box when last pushed
    btVector3 lastMax{0, 0, 0};
    // How things stood when it was last pushed in, to notice changes cheaply.
    Matrix4x4 world;
    Vector3 scale;
    int layer = 0;
    const SceneObject* parent = nullptr;
    bool trigger = false;
};

/// A live body as the world keeps it.
struct PhysicsWorld::BodyEntry {
    Rigidbody* body = nullptr;
    std::size_t index = 0; // in Impl::bodies
    Impl::Record record;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> solids;   // the children of `compound`, in order
    std::vector<ColliderEntry*> triggers; // trigger colliders that follow it
    Matrix4x4 world;                      // the transform when last pushed in or written back
    // The box the broadphase has for `rigid` while code moves it, which may reach ahead of it.
    btVector3 boxMin;
    btVector3 boxMax;
    btVector3 lastMin{0, 0, 0}; // its own box when last pushed
    btVector3 lastMax{0, 0, 0};
    Vector3 linearAcceleration; // to apply in the next step
    Vector3 angularAcceleration;
    bool activeBeforeStep = false;
    bool movedForStep = false; // pushed in since the last step (perhaps by SyncTransforms)
    bool leaving = false;
};

PhysicsWorld::Impl::Impl() {
    std::fill(std::begin(collides), std::end(collides), 0xFFFFFFFFu);
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    // A box landing flat on the ground needs all its corners in contact at once, or it tips.
    configuration->setPlaneConvexMultipointIterations();
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
    dispatcher->setNearCallback(&Impl::NearCallback);
    pairs = std::make_unique<PairCache>();
    broadphase = std::make_unique<Broadphase>(pairs.get(), *this);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<World>(*dispatcher, *broadphase, *solver, *configuration, *this);
    // Objects that stand still are never touched; the world is told about each move.
    world->setForceUpdateAllAabbs(false);
    world->setGravity(ToBullet(gravity));
    world->getPairCache()->setOverlapFilterCallback(&filter);

    emptyShape = std::make_unique<btEmptyShape>();
    groundShape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    ground = std::make_unique<btCollisionObject>();
    ground->setCollisionShape(groundShape.get());
    ground->setUserPointer(&groundRecord);
    ground->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    ground->forceActivationState(ISLAND_SLEEPING);
    world->addCollisionObject(ground.get(), -1, -1); // PairWanted decides for the ground
}

PhysicsWorld::Impl::~Impl() {
    if (groundEnabled)
        world->removeCollisionObject(ground.get());
    world.reset();
}

void PhysicsWorld::Impl::World::updateAabbs() {
    for (const auto& entry : impl.bodies)
        if (entry->record.dynamic && entry->rigid->isActive())
            impl.FitMovingBody(*entry);
}

PhysicsWorld::BodyEntry* PhysicsWorld::Impl::BodyOf(const Record& record) {
    if (record.kind == Record::Kind::Body)
        return record.body;
    if (record.kind == Record::Kind::Collider)
        return record.collider->body;
    return nullptr;
}

bool PhysicsWorld::Impl::MasksCollide(std::uint32_t a, std::uint32_t b) const {
    while (a != 0) {
        if (collides[std::countr_zero(a)] & b)
            return true;
        a &= a - 1;
    }
    return false;
}

int PhysicsWorld::Impl::MeetingLayers(std::uint32_t layers) const {
    std::uint32_t meeting = 0;
    for (; layers != 0; layers &= layers - 1)
        meeting |= collides[std::countr_zero(layers)];
    return static_cast<int>(meeting);
}

void PhysicsWorld::Impl::AddToWorld(btCollisionObject& object, const Record& record) {
    world->addCollisionObject(&object, static_cast<int>(record.layers),
                              MeetingLayers(record.layers));
}

void PhysicsWorld::Impl::AddToWorld(btRigidBody& rigid, const Record& record) {
    world->addRigidBody(&rigid, static_cast<int>(record.layers), MeetingLayers(record.layers));
    record.body->boxMin = record.body->lastMin = rigid.getBroadphaseHandle()->m_aabbMin;
    record.body->boxMax = record.body->lastMax = rigid.getBroadphaseHandle()->m_aabbMax;
}

// Which pairs the broadphase keeps: dynamic bodies against what they can touch, and triggers
// against everything on a layer they meet. Pairs of things that only stand or are moved by
// code never need a look.
bool PhysicsWorld::Impl::PairWanted(const Record& a, const Record& b) const {
    using Kind = Record::Kind;
    if (a.kind == Kind::Ground || b.kind == Kind::Ground) {
        const Record& other = a.kind == Kind::Ground ? b : a;
        return other.kind == Kind::Body && other.dynamic && other.layers != 0;
    }
    if (!a.trigger && !b.trigger && !a.dynamic && !b.dynamic)
        return false;
    const BodyEntry* bodyA = BodyOf(a);
    if (bodyA && bodyA == BodyOf(b))
        return false;
    if (a.kind == Kind::Collider && b.kind == Kind::Collider &&
        &a.collider->collider->Owner() == &b.collider->collider->Owner())
        return false;
    return MasksCollide(a.layers, b.layers);
}

bool PhysicsWorld::Impl::IsSensor(const Record& record) const {
    return record.kind == Record::Kind::Collider && record.trigger &&
           (static_cast<std::uint32_t>(MeetingLayers(record.layers)) & record.layers) == 0;
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                      const btDispatcherInfo& info) {
    const Record& a = RecordOf(pair.m_pProxy0);
    const Record& b = RecordOf(pair.m_pProxy1);
    if (a.trigger || b.trigger) {
        // Triggers never get contact points: the exact shape test below is all they need.
        static_cast<Dispatcher&>(dispatcher).impl.FindTriggerOverlaps(pair, a, b);
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

const ColliderShape& PhysicsWorld::Impl::WorldShape(const ColliderEntry& collider) const {
    if (!collider.worldShapeStale)
        return collider.worldShape;
    const btCollisionObject& holder = collider.object ? *collider.object : *collider.body->rigid;
    const btTransform& transform = holder.getWorldTransform();
    const Vector3 position = FromBullet(transform.getOrigin());
    const Quaternion rotation = FromBullet(transform.getRotation());
    collider.worldShape = collider.shape.Placed(position + rotation * collider.offsetPosition,
                                                rotation * collider.offsetRotation);
    collider.worldShapeStale = false;
    return collider.worldShape;
}

void PhysicsWorld::Impl::Moved(ColliderEntry& collider) {
    collider.worldShapeStale = true;
    collider.record.movedAt = tick;
    if (collider.body && !collider.object)
        collider.body->record.movedAt = tick;
}

void PhysicsWorld::Impl::Moved(BodyEntry& body) {
    body.record.movedAt = tick;
    for (ColliderEntry* child : body.solids)
        child->worldShapeStale = true;
}

// From the local placements between the collider's object and the body's, so that the result
// stays exactly the same while the two move together.
PhysicsWorld::Impl::Placement PhysicsWorld::Impl::OffsetInBody(const ColliderEntry& collider,
                                                               const BodyEntry& body) {
    const SceneObject* bodyObject = &body.body->Owner();
    Vector3 position = collider.collider->Centre();
    Quaternion rotation = Quaternion::Identity();
    for (const SceneObject* object = &collider.collider->Owner(); object && object != bodyObject;
         object = object->Parent()) {
        const Transform& transform = object->GetTransform();
        position = transform.LocalPosition() +
                   transform.LocalRotation() * Vector3::Scale(transform.LocalScale(), position);
        rotation = transform.LocalRotation() * rotation;
    }
    return {Vector3::Scale(body.body->GetTransform().LossyScale(), position), rotation};
}

void PhysicsWorld::Impl::Attach(ColliderEntry& entry, bool buildBody) {
    Collider& collider = *entry.collider;
    SceneObject& object = collider.Owner();
    entry.parent = object.Parent();
    entry.placed = false;
    if (!object.ActiveInHierarchy())
        return; // going inactive: its OnDisable follows
    const Transform& transform = object.GetTransform();
    entry.world = transform.LocalToWorld();
    entry.scale = transform.LossyScale();
    entry.layer = object.Layer();
    entry.trigger = collider.IsTrigger();
    entry.shape = collider.ShapeAtOrigin(entry.scale);
    entry.bulletShape = MakeBulletShape(entry.shape);
    Rigidbody* body = collider.AttachedBody();
    entry.body = body ? body->entry_ : nullptr;
    entry.record = Record{Record::Kind::Collider, &entry, nullptr, 1u << entry.layer,
                          entry.trigger,          false,  tick};
    entry.worldShapeStale = true;
    entry.placed = true;

    if (entry.body && !entry.trigger) {
        const Placement offset = OffsetInBody(entry, *entry.body);
        entry.offsetPosition = offset.position;
        entry.offsetRotation = offset.rotation;
        entry.body->solids.push_back(&entry);
        if (buildBody)
            BuildCompound(*entry.body);
        return;
    }
    entry.offsetPosition = Vector3::Zero();
    entry.offsetRotation = Quaternion::Identity();
    auto bulletObject = std::make_unique<btCollisionObject>();
    bulletObject->setCollisionShape(entry.bulletShape.get());
    bulletObject->setUserPointer(&entry.record);
    bulletObject->setCollisionFlags(
        btCollisionObject::CF_STATIC_OBJECT |
        (entry.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    // Asleep, so the world leaves it alone until told that it moved.
    bulletObject->forceActivationState(ISLAND_SLEEPING);
    bulletObject->setWorldTransform(
        ToBullet(entry.world.MultiplyPoint(collider.Centre()), transform.Rotation()));
    entry.object = std::move(bulletObject);
    if (entry.body)
        entry.body->triggers.push_back(&entry);
    AddToWorld(*entry.object, entry.record);
    entry.boxMin = entry.lastMin = entry.object->getBroadphaseHandle()->m_aabbMin;
    entry.boxMax = entry.lastMax = entry.object->getBroadphaseHandle()->m_aabbMax;
    if (!entry.trigger)
        WakeBodiesAround(*entry.object);
}

void PhysicsWorld::Impl::Detach(ColliderEntry& entry) {
    if (!entry.placed)
        return;
    entry.placed = false;
    if (entry.object) {
        world->removeCollisionObject(entry.object.get());
        if (!entry.trigger)
            WakeBodiesAround(*entry.object); // what rested on it falls
        entry.object.reset();
        if (entry.body)
            EraseValue(entry.body->triggers, &entry);
    } else if (entry.body) {
        EraseValue(entry.body->solids, &entry);
        if (!entry.body->leaving)
            BuildCompound(*entry.body);
    }
    entry.body = nullptr;
    entry.childIndex = -1;
    entry.bulletShape.reset(); // only now: the compound no longer points at it
}

void PhysicsWorld::Impl::BuildCompound(BodyEntry& body) {
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
    std::uint32_t layers = 0;
    for (std::size_t i = 0; i < body.solids.size(); ++i) {
        ColliderEntry& child = *body.solids[i];
        child.childIndex = static_cast<int>(i);
        compound->addChildShape(ToBullet(child.offsetPosition, child.offsetRotation),
                                child.bulletShape.get());
        layers |= 1u << child.layer;
    }
    if (body.rigid->getBroadphaseHandle())
        world->removeRigidBody(body.rigid.get());
    body.rigid->setCollisionShape(
        body.solids.empty() ? static_cast<btCollisionShape*>(emptyShape.get()) : compound.get());
    body.compound = std::move(compound);
    body.record.layers = layers;
    Moved(body);
    ApplyBodySettings(body);
    AddToWorld(*body.rigid, body.record);
}

void PhysicsWorld::Impl::ApplyBodySettings(BodyEntry& entry) {
    btRigidBody& rigid = *entry.rigid;
    const Rigidbody& body = *entry.body;
    entry.record.dynamic = !body.IsKinematic();
    if (body.IsKinematic()) {
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setCollisionFlags(rigid.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.forceActivationState(ACTIVE_TAG); // until it has stood still for a step
        rigid.setGravity(btVector3(0, 0, 0));
        return;
    }
    const float mass = body.Mass();
    btVector3 inertia(0, 0, 0);
    if (entry.solids.empty())
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass); // a ball half a metre across
    else
        entry.compound->calculateLocalInertia(mass, inertia);
    rigid.setCollisionFlags(rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(mass, inertia);
    rigid.updateInertiaTensor();
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.activate(true);
    rigid.setGravity(body.UseGravity() ? ToBullet(gravity) : btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::Reinsert(BodyEntry& body) {
    world->removeRigidBody(body.rigid.get());
    ApplyBodySettings(body);
    AddToWorld(*body.rigid, body.record);
}

void PhysicsWorld::Impl::Reinsert(ColliderEntry& collider) {
    world->removeCollisionObject(collider.object.get());
    AddToWorld(*collider.object, collider.record);
    collider.boxMin = collider.lastMin = collider.object->getBroadphaseHandle()->m_aabbMin;
    collider.boxMax = collider.lastMax = collider.object->getBroadphaseHandle()->m_aabbMax;
}

void PhysicsWorld::Impl::ReinsertAll() {
    for (auto& collider : colliders)
        if (collider->object)
            Reinsert(*collider);
    for (auto& body : bodies)
        Reinsert(*body);
}

void PhysicsWorld::Impl::WakeBodiesIn(const btVector3& min, const btVector3& max) {
    struct Waker final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            const Record& record = RecordOf(proxy);
            if (record.kind == Record::Kind::Body && record.dynamic)
                record.body->rigid->activate(true);
            return true;
        }
    } waker;
    // Sensors are never bodies: the main trees are enough.
    broadphase->btDbvtBroadphase::aabbTest(min, max, waker);
}

void PhysicsWorld::Impl::WakeBodiesAround(const btCollisionObject& object) {
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    WakeBodiesIn(min, max);
}

void PhysicsWorld::Impl::PushPlacements(bool forStep) {
    for (auto& body : bodies)
        PushBody(*body, forStep);
    for (std::size_t i = 0; i < colliders.size(); ++i)
        PushCollider(*colliders[i]);
}

void PhysicsWorld::Impl::PushBody(BodyEntry& entry, bool forStep) {
    const Transform& transform = entry.body->GetTransform();
    const Matrix4x4& world = transform.LocalToWorld();
    btRigidBody& rigid = *entry.rigid;
    if (world == entry.world) {
        // A kinematic body that stood still for a step sleeps, so the world skips it and what
        // rests on it may sleep too; its next move wakes it.
        if (forStep && !entry.record.dynamic && !entry.movedForStep && rigid.isActive()) {
            rigid.setLinearVelocity(btVector3(0, 0, 0));
            rigid.setAngularVelocity(btVector3(0, 0, 0));
            rigid.forceActivationState(ISLAND_SLEEPING);
        }
        return;
    }
    entry.world = world;
    entry.movedForStep = true;
    const btTransform placement = ToBullet(transform.Position(), transform.Rotation());
    rigid.setWorldTransform(placement);
    if (entry.record.dynamic) {
        // Moved by code: a teleport, not a motion the body could have made itself.
        rigid.setInterpolationWorldTransform(placement);
        rigid.activate(true);
        rigid.updateInertiaTensor();
        FitMovingBody(entry);
    } else {
        if (!rigid.isActive())
            rigid.forceActivationState(ACTIVE_TAG);
        // Kinematic bodies ride on moving figures, a little every step.
        MoveProxy(entry);
    }
    Moved(entry);
}

void PhysicsWorld::Impl::PushCollider(ColliderEntry& entry) {
    SceneObject& object = entry.collider->Owner();
    if (!entry.placed) {
        if (object.ActiveInHierarchy())
            Attach(entry);
        return;
    }
    if (object.Parent() != entry.parent) {
        entry.parent = object.Parent();
        Rigidbody* body = entry.collider->AttachedBody();
        if ((body ? body->entry_ : nullptr) != entry.body) {
            Detach(entry);
            Attach(entry);
            return;
        }
    }
    if (object.Layer() != entry.layer)
        LayerChanged(entry);
    const Transform& transform = object.GetTransform();
    const Matrix4x4& world = transform.LocalToWorld();
    if (world == entry.world)
        return;
    entry.world = world;
    if (transform.LossyScale() != entry.scale) {
        if (!entry.trigger) {
            Detach(entry); // the shape is sized anew for the scale
            Attach(entry);
            return;
        }
        // A trigger's pairs hold no collision algorithm that could point at its shape, so
        // the shape is swapped in place: leaving the world costs a pass over every pair, and
        // arrows grow in or ride scaling enemies every step.
        Resize(entry, transform.LossyScale());
    }
    if (entry.object) {
        btVector3 oldMin;
        btVector3 oldMax;
        if (!entry.trigger)
            entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), oldMin,
                                                       oldMax);
        entry.object->setWorldTransform(
            ToBullet(world.MultiplyPoint(entry.collider->Centre()), transform.Rotation()));
        MoveProxy(entry);
        Moved(entry);
        if (!entry.trigger) {
            // Bodies resting on it, where it was or where it is now, must notice.
            btVector3 newMin;
            btVector3 newMax;
            entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), newMin,
                                                       newMax);
            oldMin.setMin(newMin);
            oldMax.setMax(newMax);
            WakeBodiesIn(oldMin, oldMax);
        }
        return;
    }
    const Placement offset = OffsetInBody(entry, *entry.body);
    if (offset.position == entry.offsetPosition && offset.rotation == entry.offsetRotation)
        return;
    entry.offsetPosition = offset.position;
    entry.offsetRotation = offset.rotation;
    BodyEntry& body = *entry.body;
    body.compound->updateChildTransform(entry.childIndex,
                                        ToBullet(offset.position, offset.rotation));
    Moved(entry);
    if (body.record.dynamic) {
        body.rigid->activate(true);
        FitMovingBody(body);
    } else {
        MoveProxy(body);
    }
}

void PhysicsWorld::Impl::Resize(ColliderEntry& entry, Vector3 scale) {
    entry.scale = scale;
    entry.shape = entry.collider->ShapeAtOrigin(scale);
    if (entry.shape.GetKind() == ColliderShape::Kind::Sphere &&
        entry.bulletShape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // Arrows grow in over their first steps: no new shape for each.
        static_cast<btSphereShape&>(*entry.bulletShape).setUnscaledRadius(entry.shape.Radius());
        return;
    }
    std::unique_ptr<btCollisionShape> shape = MakeBulletShape(entry.shape);
    entry.object->setCollisionShape(shape.get());
    entry.bulletShape = std::move(shape);
}

void PhysicsWorld::Impl::MoveProxy(ColliderEntry& entry) {
    btVector3 min;
    btVector3 max;
    entry.object->getCollisionShape()->getAabb(entry.object->getWorldTransform(), min, max);
    FitBox(*entry.object, min, max, entry.boxMin, entry.boxMax, entry.lastMin, entry.lastMax,
           entry.record.sensor);
}

void PhysicsWorld::Impl::MoveProxy(BodyEntry& entry) {
    if (entry.record.layers == 0)
        return; // no collider: nothing can meet it
    btRigidBody& rigid = *entry.rigid;
    btVector3 min;
    btVector3 max;
    rigid.getCollisionShape()->getAabb(rigid.getWorldTransform(), min, max);
    // As the world's own box update: contacts are kept up to this far apart.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    FitBox(rigid, min - threshold, max + threshold, entry.boxMin, entry.boxMax, entry.lastMin,
           entry.lastMax, false);
}

void PhysicsWorld::Impl::FitMovingBody(BodyEntry& entry) {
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
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    // Its own velocity says where it goes next.
    const btVector3 step = rigid.getLinearVelocity() * lastStep;
    btVector3 lastMin = min - step;
    btVector3 lastMax = max - step;
    FitBox(rigid, min, max, entry.boxMin, entry.boxMax, lastMin, lastMax, false);
}

void PhysicsWorld::Impl::FitBox(btCollisionObject& object, const btVector3& min,
                                const btVector3& max, btVector3& boxMin, btVector3& boxMax,
                                btVector3& lastMin, btVector3& lastMax, bool sensor) {
    // How each side of its box moved since the last push: along its path, and outwards as it
    // grows (arrows grow in over a good part of their flight).
    btVector3 minMove = min - lastMin;
    btVector3 maxMove = max - lastMax;
    lastMin = min;
    lastMax = max;
    if (boxMin.x() <= min.x() && boxMin.y() <= min.y() && boxMin.z() <= min.z() &&
        max.x() <= boxMax.x() && max.y() <= boxMax.y() && max.z() <= boxMax.z()) {
        // Still inside its box. Touching it keeps it among the broadphase's moving objects,
        // which is cheap; left alone, it would be moved to the resting ones and back. Sensors
        // have no resting ones.
        if (!sensor)
            broadphase->setAabb(object.getBroadphaseHandle(), boxMin, boxMax, dispatcher.get());
        return;
    }
    // A jump of more than a few metres is a teleport, not a motion to look ahead along; arrows
    // fly at up to a metre a step.
    const auto jumped = [](const btVector3& v) {
        return std::fabs(v.x()) > TeleportDistance || std::fabs(v.y()) > TeleportDistance ||
               std::fabs(v.z()) > TeleportDistance;
    };
    if (jumped(minMove) || jumped(maxMove)) {
        minMove.setZero();
        maxMove.setZero();
    }
    const btVector3 slack(BoxSlack, BoxSlack, BoxSlack);
    const btVector3 none(0, 0, 0);
    minMove.setMin(none); // only the ways it goes
    maxMove.setMax(none);
    boxMin = min - slack + minMove * StepsAhead;
    boxMax = max + slack + maxMove * StepsAhead;
    broadphase->setAabb(object.getBroadphaseHandle(), boxMin, boxMax, dispatcher.get());
}

void PhysicsWorld::Impl::LayerChanged(ColliderEntry& entry) {
    entry.layer = entry.collider->Owner().Layer();
    entry.record.layers = 1u << entry.layer;
    if (entry.object) {
        Reinsert(entry);
        return;
    }
    BodyEntry& body = *entry.body;
    body.record.layers = 0;
    for (const ColliderEntry* child : body.solids)
        body.record.layers |= 1u << child->layer;
    Reinsert(body);
}

void PhysicsWorld::Impl::WriteBack() {
    for (auto& entry : bodies) {
        entry->movedForStep = false;
        if (!entry->record.dynamic)
            continue;
        btRigidBody& rigid = *entry->rigid;
        if (!entry->activeBeforeStep && !rigid.isActive())
            continue;
        const btTransform& placement = rigid.getWorldTransform();
        Transform& transform = entry->body->GetTransform();
        transform.SetPositionAndRotation(FromBullet(placement.getOrigin()),
                                         FromBullet(placement.getRotation()));
        entry->world = transform.LocalToWorld();
        // Queries before the next step find the body where it is now.
        FitMovingBody(*entry);
        Moved(*entry);
    }
}

void PhysicsWorld::Impl::AddOverlap(const ColliderEntry& trigger, const ColliderEntry& touched) {
    overlaps.push_back(
        trigger.serial < touched.serial
            ? Overlap{trigger.serial, touched.serial, trigger.collider, touched.collider}
            : Overlap{touched.serial, trigger.serial, touched.collider, trigger.collider});
}

void PhysicsWorld::Impl::FindTriggerOverlaps(btBroadphasePair& pair, const Record& a,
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
    const auto cachedAt = static_cast<std::uint32_t>(cached >> 32);
    if (keepable && cachedAt != 0 && single.movedAt < cachedAt && other.movedAt < cachedAt) {
        for (auto bits = static_cast<std::uint32_t>(cached); bits != 0; bits &= bits - 1)
            AddOverlap(trigger,
                       body ? *other.body->solids[std::countr_zero(bits)] : *other.collider);
        return;
    }
    std::uint32_t touching = 0;
    const btBroadphaseProxy& first = *pair.m_pProxy0;
    const btBroadphaseProxy& second = *pair.m_pProxy1;
    if (TestAabbAgainstAabb2(first.m_aabbMin, first.m_aabbMax, second.m_aabbMin,
                             second.m_aabbMax)) {
        const ColliderShape& triggerShape = WorldShape(trigger);
        const SceneObject& triggerObject = trigger.collider->Owner();
        // Shapes first: the objects (and their layers) are only looked at for real overlaps.
        auto touches = [&](const ColliderEntry& touched) {
            if (trigger.body && trigger.body == touched.body)
                return false;
            if (!ColliderShape::Overlap(triggerShape, WorldShape(touched)))
                return false;
            const SceneObject& touchedObject = touched.collider->Owner();
            return &touchedObject != &triggerObject &&
                   LayersCollide(triggerObject.Layer(), touchedObject.Layer());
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
            static_cast<std::uintptr_t>(static_cast<std::uint64_t>(tick) << 32 | touching));
}

void PhysicsWorld::Impl::DeliverContacts() {
    std::sort(overlaps.begin(), overlaps.end());
    struct Start {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    std::vector<Start> starts;
    std::size_t before = 0;
    for (const Overlap& overlap : overlaps) {
        while (before < previous.size() && previous[before] < overlap)
            ++before;
        if (before < previous.size() && previous[before].SamePair(overlap))
            continue;
        starts.push_back({overlap.a, overlap.b});
    }
    previous.swap(overlaps);
    overlaps.clear();
    if (starts.empty())
        return;

    // Callbacks may deactivate, disable or destroy anything, so both colliders are checked
    // before every single call.
    std::vector<Ref<Component>> receivers;
    for (const Start& start : starts) {
        auto live = [&] {
            const Collider* a = start.a.Get();
            const Collider* b = start.b.Get();
            return a && b && a->IsActiveAndEnabled() && b->IsActiveAndEnabled() && a->InWorld() &&
                   b->InWorld();
        };
        for (int side = 0; side < 2; ++side) {
            if (!live())
                break;
            const Ref<Collider>& self = side == 0 ? start.a : start.b;
            const Ref<Collider>& other = side == 0 ? start.b : start.a;
            receivers.clear();
            for (const auto& component : self->Owner().Components())
                receivers.emplace_back(component.get());
            for (const Ref<Component>& receiver : receivers) {
                if (!live())
                    break;
                Component* component = receiver.Get();
                if (!component)
                    continue;
                try {
                    component->DeliverTriggerContact(*other.Get());
                } catch (const std::exception& error) {
                    Log::Error("OnTriggerContact of a component on '" + component->Owner().Name() +
                               "' failed: " + error.what());
                }
            }
        }
    }
}

std::vector<Collider*> PhysicsWorld::Impl::Overlapping(const ColliderShape& query, LayerMask mask,
                                                       bool includeTriggers) const {
    Vector3 min;
    Vector3 max;
    query.Bounds(min, max);
    struct Gather final : btBroadphaseAabbCallback {
        Gather(const Impl& owner, const ColliderShape& shape, LayerMask layers, bool triggers,
               const btVector3& low, const btVector3& high)
            : impl(owner), query(shape), mask(layers), includeTriggers(triggers), min(low),
              max(high) {}
        // The layer is read last: it sits on the scene object, a long way from the shape.
        void Test(const ColliderEntry& collider) {
            if (collider.trigger && !includeTriggers)
                return;
            if (!ColliderShape::Overlap(query, impl.WorldShape(collider)))
                return;
            if (mask == LayerMask::All() || mask.Contains(collider.collider->Owner().Layer()))
                found.push_back(&collider);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (!TestAabbAgainstAabb2(min, max, proxy->m_aabbMin, proxy->m_aabbMax))
                return true;
            const Record& record = RecordOf(proxy);
            if (record.kind == Record::Kind::Collider)
                Test(*record.collider);
            else if (record.kind == Record::Kind::Body)
                for (const ColliderEntry* child : record.body->solids)
                    Test(*child);
            return true;
        }
        const Impl& impl;
        const ColliderShape& query;
        LayerMask mask;
        bool includeTriggers;
        btVector3 min;
        btVector3 max;
        std::vector<const ColliderEntry*> found;
    } gather(*this, query, mask, includeTriggers, ToBullet(min), ToBullet(max));
    broadphase->aabbTest(ToBullet(min), ToBullet(max), gather);
    std::sort(gather.found.begin(), gather.found.end(),
              [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; });
    std::vector<Collider*> result;
    result.reserve(gather.found.size());
    for (const ColliderEntry* collider : gather.found)
        result.push_back(collider->collider);
    return result;
}

std::optional<RaycastHit> PhysicsWorld::Impl::CastRay(Vector3 origin, Vector3 direction,
                                                      float maxDistance, LayerMask mask,
                                                      bool includeTriggers) const {
    const float reach = std::min(maxDistance, RayReach);
    const Vector3 end = origin + direction * reach;
    struct Cast final : btBroadphaseRayCallback {
        Cast(const Impl& owner, Vector3 from, Vector3 towards, float length, LayerMask layers,
             bool triggers)
            : impl(owner), origin(from), direction(towards), best(length), mask(layers),
              includeTriggers(triggers) {
            for (int i = 0; i < 3; ++i) {
                const float d = i == 0 ? towards.x : (i == 1 ? towards.y : towards.z);
                m_rayDirectionInverse[i] = d == 0 ? BT_LARGE_FLOAT : 1 / d;
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = length;
        }
        void Test(const ColliderEntry& collider) {
            if (collider.trigger && !includeTriggers)
                return;
            float distance = 0;
            Vector3 normal;
            if (!impl.WorldShape(collider).Raycast(origin, direction, best, distance, normal))
                return;
            if (mask != LayerMask::All() && !mask.Contains(collider.collider->Owner().Layer()))
                return;
            if (hit && (distance > best || (distance == best && hitSerial < collider.serial)))
                return;
            best = distance;
            hitSerial = collider.serial;
            hit = RaycastHit{collider.collider, origin + direction * distance, normal, distance};
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const Record& record = RecordOf(proxy);
            if (record.kind == Record::Kind::Collider)
                Test(*record.collider);
            else if (record.kind == Record::Kind::Body)
                for (const ColliderEntry* child : record.body->solids)
                    Test(*child);
            return true;
        }
        const Impl& impl;
        Vector3 origin;
        Vector3 direction;
        float best;
        LayerMask mask;
        bool includeTriggers;
        std::uint64_t hitSerial = 0;
        std::optional<RaycastHit> hit;
    } cast(*this, origin, direction, reach, mask, includeTriggers);
    broadphase->rayTest(ToBullet(origin), ToBullet(end), cast);
    return cast.hit;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Whatever is still registered is let go, so that it never reaches back into a dead world.
    for (auto& entry : impl_->bodies) {
        entry->leaving = true;
        impl_->world->removeRigidBody(entry->rigid.get());
        entry->rigid->setCollisionShape(impl_->emptyShape.get());
        entry->body->entry_ = nullptr;
        entry->body->world_ = nullptr;
    }
    for (auto& entry : impl_->colliders) {
        impl_->Detach(*entry);
        entry->collider->entry_ = nullptr;
        entry->collider->world_ = nullptr;
    }
    impl_->colliders.clear();
    impl_->bodies.clear();
}

void PhysicsWorld::Simulate(float delta) {
    if (!(delta > 0) || !std::isfinite(delta))
        return;
    Impl& impl = *impl_;
    impl.PushPlacements(true);
    for (auto& entry : impl.bodies) {
        entry->activeBeforeStep = false;
        if (!entry->record.dynamic)
            continue;
        btRigidBody& rigid = *entry->rigid;
        if (entry->linearAcceleration != Vector3::Zero() ||
            entry->angularAcceleration != Vector3::Zero()) {
            rigid.setLinearVelocity(rigid.getLinearVelocity() +
                                    ToBullet(entry->linearAcceleration * delta));
            rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                     ToBullet(entry->angularAcceleration * delta));
            entry->linearAcceleration = Vector3::Zero();
            entry->angularAcceleration = Vector3::Zero();
        }
        entry->activeBeforeStep = rigid.isActive();
    }
    impl.overlaps.clear();
    impl.lastStep = delta;
    ++impl.tick; // the collision pass comes after every move pushed so far
    // No substeps: the runtime already runs fixed steps.
    impl.world->stepSimulation(delta, 0);
    ++impl.tick;
    impl.WriteBack();
    impl.DeliverContacts();
}

void PhysicsWorld::SyncTransforms() {
    impl_->PushPlacements(false);
}

Vector3 PhysicsWorld::Gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    impl_->gravity = gravity;
    impl_->world->setGravity(ToBullet(gravity));
    for (auto& entry : impl_->bodies)
        if (entry->record.dynamic) {
            entry->rigid->setGravity(entry->body->UseGravity() ? ToBullet(gravity)
                                                               : btVector3(0, 0, 0));
            entry->rigid->activate(true);
        }
}

bool PhysicsWorld::GroundEnabled() const {
    return impl_->groundEnabled;
}

void PhysicsWorld::SetGroundEnabled(bool enabled) {
    Impl& impl = *impl_;
    if (impl.groundEnabled == enabled)
        return;
    impl.groundEnabled = enabled;
    if (enabled) {
        impl.world->addCollisionObject(impl.ground.get(), -1, -1);
        return;
    }
    impl.world->removeCollisionObject(impl.ground.get());
    for (auto& entry : impl.bodies)
        if (entry->record.dynamic)
            entry->rigid->activate(true);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    ENGINE_REQUIRE_OR(a >= 0 && a < LayerMask::LayerCount && b >= 0 && b < LayerMask::LayerCount,
                      "layers " + std::to_string(a) + " and " + std::to_string(b) +
                          " are out of range: layers run from 0 to 31",
                      false);
    return impl_->LayersCollide(a, b);
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    ENGINE_REQUIRE(a >= 0 && a < LayerMask::LayerCount && b >= 0 && b < LayerMask::LayerCount,
                   "cannot set whether layers " + std::to_string(a) + " and " + std::to_string(b) +
                       " collide: layers run from 0 to 31");
    if (impl_->LayersCollide(a, b) == collide)
        return;
    if (collide) {
        impl_->collides[a] |= 1u << b;
        impl_->collides[b] |= 1u << a;
    } else {
        impl_->collides[a] &= ~(1u << b);
        impl_->collides[b] &= ~(1u << a);
    }
    // Pairs already found were let through by the old rules.
    impl_->ReinsertAll();
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vector3 centre, Vector3 halfExtents,
                                                Quaternion orientation, LayerMask mask,
                                                bool includeTriggers) const {
    ENGINE_REQUIRE_OR(halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0,
                      "an overlap box needs half extents of zero or more", {});
    return impl_->Overlapping(ColliderShape::Box(centre, orientation.Normalized(), halfExtents),
                              mask, includeTriggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vector3 centre, float radius, LayerMask mask,
                                                   bool includeTriggers) const {
    ENGINE_REQUIRE_OR(radius >= 0, "an overlap sphere needs a radius of zero or more", {});
    return impl_->Overlapping(ColliderShape::Sphere(centre, radius), mask, includeTriggers);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction,
                                                float maxDistance, LayerMask mask,
                                                bool includeTriggers) const {
    const Vector3 unit = direction.Normalized();
    ENGINE_REQUIRE_OR(unit != Vector3::Zero(), "a ray needs a direction that is not zero",
                      std::nullopt);
    if (!(maxDistance > 0))
        return std::nullopt;
    return impl_->CastRay(origin, unit, maxDistance, mask, includeTriggers);
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->colliders.size();
}

std::size_t PhysicsWorld::BodyCount() const {
    return impl_->bodies.size();
}

void PhysicsWorld::Register(Collider& collider) {
    ENGINE_REQUIRE(!collider.entry_, "a collider on '" + collider.Owner().Name() +
                                         "' is already in the physics world");
    Impl& impl = *impl_;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = impl.nextSerial++;
    entry->index = impl.colliders.size();
    ColliderEntry& added = *entry;
    impl.colliders.push_back(std::move(entry));
    collider.entry_ = &added;
    collider.world_ = this;
    impl.Attach(added);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry)
        return;
    Impl& impl = *impl_;
    impl.Detach(*entry);
    collider.entry_ = nullptr;
    collider.world_ = nullptr;
    TakeOut(impl.colliders, entry->index);
}

void PhysicsWorld::Rebuild(Collider& collider) {
    if (!collider.entry_)
        return;
    impl_->Detach(*collider.entry_);
    impl_->Attach(*collider.entry_);
}

void PhysicsWorld::Register(Rigidbody& body) {
    ENGINE_REQUIRE(!body.entry_,
                   "the body of '" + body.Owner().Name() + "' is already in the physics world");
    Impl& impl = *impl_;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->index = impl.bodies.size();
    entry->record.kind = Impl::Record::Kind::Body;
    entry->record.body = entry.get();
    const Transform& transform = body.GetTransform();
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, impl.emptyShape.get());
    info.m_startWorldTransform = ToBullet(transform.Position(), transform.Rotation());
    entry->rigid = std::make_unique<btRigidBody>(info);
    entry->rigid->setUserPointer(&entry->record);
    entry->rigid->setFlags(entry->rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    entry->rigid->setLinearVelocity(ToBullet(body.velocity_));
    entry->rigid->setAngularVelocity(ToBullet(body.angularVelocity_));
    body.velocity_ = Vector3::Zero();
    body.angularVelocity_ = Vector3::Zero();
    entry->world = transform.LocalToWorld();
    BodyEntry& added = *entry;
    impl.bodies.push_back(std::move(entry));
    body.entry_ = &added;
    body.world_ = this;

    // Colliders below that were alone or part of a body further up now belong to this one.
    std::vector<ColliderEntry*> joining;
    for (Collider* collider : body.Owner().GetComponentsInChildren<Collider>())
        if (collider->entry_ && collider->AttachedBody() == &body)
            joining.push_back(collider->entry_);
    for (ColliderEntry* collider : joining)
        impl.Detach(*collider);
    for (ColliderEntry* collider : joining)
        impl.Attach(*collider, false);
    impl.BuildCompound(added);
}

void PhysicsWorld::Unregister(Rigidbody& body, bool reattach) {
    BodyEntry* entry = body.entry_;
    if (!entry)
        return;
    Impl& impl = *impl_;
    // Out of the world and off its compound first: the children's shapes go next.
    entry->leaving = true;
    impl.world->removeRigidBody(entry->rigid.get());
    entry->rigid->setCollisionShape(impl.emptyShape.get());
    std::vector<ColliderEntry*> members = entry->solids;
    members.insert(members.end(), entry->triggers.begin(), entry->triggers.end());
    for (ColliderEntry* collider : members)
        impl.Detach(*collider);
    body.entry_ = nullptr;
    body.world_ = nullptr;
    TakeOut(impl.bodies, entry->index);
    // They move on to the next body up, or stand alone; those going inactive wait.
    if (reattach)
        for (ColliderEntry* collider : members)
            impl.Attach(*collider);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    if (body.entry_)
        impl_->Reinsert(*body.entry_);
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    const btRigidBody& rigid = *body.entry_->rigid;
    return FromBullet(angular ? rigid.getAngularVelocity() : rigid.getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, Vector3 velocity, bool angular) {
    btRigidBody& rigid = *body.entry_->rigid;
    if (angular)
        rigid.setAngularVelocity(ToBullet(velocity));
    else
        rigid.setLinearVelocity(ToBullet(velocity));
    rigid.activate(true);
}

void PhysicsWorld::PushBody(Rigidbody& body, Vector3 amount, ForceMode mode, bool angular) {
    BodyEntry& entry = *body.entry_;
    if (!entry.record.dynamic)
        return;
    btRigidBody& rigid = *entry.rigid;
    const btVector3 value = ToBullet(amount);
    switch (mode) {
    case ForceMode::Force:
        if (angular)
            rigid.applyTorque(value);
        else
            rigid.applyCentralForce(value);
        break;
    case ForceMode::Impulse:
        if (angular)
            rigid.applyTorqueImpulse(value);
        else
            rigid.applyCentralImpulse(value);
        break;
    case ForceMode::VelocityChange:
        if (angular)
            rigid.setAngularVelocity(rigid.getAngularVelocity() + value);
        else
            rigid.setLinearVelocity(rigid.getLinearVelocity() + value);
        break;
    case ForceMode::Acceleration:
        (angular ? entry.angularAcceleration : entry.linearAcceleration) += amount;
        break;
    }
    rigid.activate(true);
}

void PhysicsWorld::SetBodySleeping(Rigidbody& body, bool sleeping) {
    BodyEntry& entry = *body.entry_;
    if (!entry.record.dynamic)
        return;
    btRigidBody& rigid = *entry.rigid;
    if (!sleeping) {
        rigid.activate(true);
        return;
    }
    rigid.setLinearVelocity(btVector3(0, 0, 0));
    rigid.setAngularVelocity(btVector3(0, 0, 0));
    rigid.forceActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& body) const {
    return body.entry_->record.dynamic &&
           body.entry_->rigid->getActivationState() == ISLAND_SLEEPING;
}

} // namespace engine
