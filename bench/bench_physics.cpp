#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace {

using namespace engine;

constexpr int EnemyLayer = 8;
constexpr int ArrowLayer = 9;
constexpr int EnemyCount = 200;
constexpr int ArrowCount = 2000;
constexpr float Step = 0.02f;

// Counts the trigger contacts its arrow is told of.
class HitCounter final : public Component {
public:
    static inline long hits = 0;

protected:
    void OnTriggerContact(Collider&) override { ++hits; }
};

// A battlefield at its busiest: 200 enemies walking in over a field 30 m wide and 50 m deep,
// each a kinematic body with a body box, a head sphere and a trigger capsule as its hit zone,
// and 2000 arrows (small trigger spheres) flying over them in parabolic hops.
class Battlefield {
public:
    Battlefield() : physics(runtime.Physics()) {
        physics.SetLayersCollide(ArrowLayer, ArrowLayer, false); // a volley never hits itself
        Random random(11);
        for (int i = 0; i < EnemyCount; ++i) {
            SceneObject* enemy = CreateObject("enemy");
            enemy->SetLayer(EnemyLayer);
            enemy->GetTransform().SetPosition(
                {random.Range(-15.0f, 15.0f), 0, random.Range(15.0f, 65.0f)});
            enemy->AddComponent<Rigidbody>()->SetKinematic(true);
            enemy->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
            enemy->AddComponent<SphereCollider>(0.2f, Vector3{0, 1.4f, 0});
            enemy->AddComponent<CapsuleCollider>(0.5f, 2.2f, 1, Vector3{0, 1, 0})->SetTrigger(true);
            enemies.push_back(&enemy->GetTransform());
        }
        for (int i = 0; i < ArrowCount; ++i) {
            SceneObject* arrow = CreateObject("arrow");
            arrow->SetLayer(ArrowLayer);
            arrow->AddComponent<SphereCollider>(0.05f)->SetTrigger(true);
            arrow->AddComponent<HitCounter>();
            Arrow flying;
            flying.transform = &arrow->GetTransform();
            flying.position = {random.Range(-15.0f, 15.0f), random.Range(0.0f, 4.0f),
                               random.Range(10.0f, 70.0f)};
            flying.velocity = {random.Range(-1.0f, 1.0f), random.Range(-3.0f, 6.0f),
                               random.Range(20.0f, 30.0f)};
            flying.transform->SetPosition(flying.position);
            arrows.push_back(flying);
        }
        queries = MakeQueries(random);
        for (int i = 0; i < 10; ++i)
            StepWithMoves();
    }

    void MoveArrows() {
        for (Arrow& arrow : arrows) {
            arrow.velocity.y -= 9.81f * Step;
            arrow.position += arrow.velocity * Step;
            if (arrow.position.y < 0) {
                arrow.position.y = -arrow.position.y;
                arrow.velocity.y = std::fabs(arrow.velocity.y);
            }
            if (arrow.position.z > 70)
                arrow.position.z -= 60;
            arrow.transform->SetPosition(arrow.position);
        }
    }

    void MoveEnemies() {
        for (Transform* enemy : enemies) {
            Vector3 position = enemy->Position();
            position.z -= 1.2f * Step;
            if (position.z < 15)
                position.z += 50;
            enemy->SetPosition(position);
        }
    }

    /// One physics step as the runtime runs it: the world's step, then its contacts handed
    /// out (a frame of exactly one step; nothing else in this scene has frame work).
    void StepWithMoves() {
        MoveArrows();
        MoveEnemies();
        runtime.Step(Step);
    }

    /// Fifty target spheres and fifty turned target boxes over the field.
    struct Query {
        bool box;
        Vector3 centre;
        Vector3 halfExtents;
        Quaternion orientation;
        float radius;
    };
    static std::vector<Query> MakeQueries(Random& random) {
        std::vector<Query> made;
        for (int i = 0; i < 100; ++i)
            made.push_back({i % 2 == 1,
                            {random.Range(-15.0f, 15.0f), 1, random.Range(15.0f, 65.0f)},
                            {1.5f, 1, 1.5f},
                            Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0),
                            1.5f});
        return made;
    }

    struct Arrow {
        Transform* transform;
        Vector3 position;
        Vector3 velocity;
    };

    Runtime runtime;
    PhysicsWorld& physics;
    std::vector<Transform*> enemies;
    std::vector<Arrow> arrows;
    std::vector<Query> queries;
};

// The physics step and its contacts handed out, with the arrows and enemies already moved by
// the game's code.
void PhysicsStepWithMovingArrows(benchmark::State& state) {
    Battlefield field;
    HitCounter::hits = 0;
    long steps = 0;
    const PhysicsCounts before = field.physics.Counts();
    for (auto _ : state) {
        state.PauseTiming();
        field.MoveArrows();
        field.MoveEnemies();
        state.ResumeTiming();
        field.runtime.Step(Step);
        ++steps;
    }
    state.counters["contacts/step"] = static_cast<double>(HitCounter::hits) / steps;
    // The broadphase work behind them.
    const PhysicsCounts after = field.physics.Counts();
    const auto perStep = [steps](std::uint64_t from, std::uint64_t to) {
        return static_cast<double>(to - from) / static_cast<double>(steps);
    };
    state.counters["renewals/step"] = perStep(before.boxRenewals, after.boxRenewals);
    state.counters["pairs added/step"] = perStep(before.pairsAdded, after.pairsAdded);
    state.counters["trigger tests/step"] = perStep(before.triggerTests, after.triggerTests);
}
// The same number of steps as its plain Bullet peer below: the field changes as it runs (the
// volleys spread out), so only equal runs meet the same contacts.
constexpr int PeerSteps = 1000;
BENCHMARK(PhysicsStepWithMovingArrows)->Unit(benchmark::kMillisecond)->Iterations(PeerSteps);

// The same step with the moves timed too: what the frame pays.
void PhysicsStepAndMoves(benchmark::State& state) {
    Battlefield field;
    for (auto _ : state)
        field.StepWithMoves();
}
BENCHMARK(PhysicsStepAndMoves)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A step in which nothing moved: the cost of noticing that.
void PhysicsStepNothingMoved(benchmark::State& state) {
    Battlefield field;
    for (auto _ : state)
        field.physics.Simulate(Step);
}
BENCHMARK(PhysicsStepNothingMoved)->Unit(benchmark::kMicrosecond);

// A crowd of crates (dynamic bodies, each with a box) standing apart, of which some change
// layer before each push of the moves into the world: a change takes the body's proxy out of
// the broadphase and in again, and must not look through the world's list of moving bodies,
// so that it costs about the same however many there are. Arguments:
// bodies, and how many of them change layer before each push (0: the peer, the push alone,
// which looks at every collider). No step: what a step does with bodies a change woke up
// would hide the change itself.
void LayerChangesInACrowd(benchmark::State& state) {
    Runtime runtime;
    const int count = static_cast<int>(state.range(0));
    const int changing = static_cast<int>(state.range(1));
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < count; ++i) {
        SceneObject* body = CreateObject("body");
        body->SetLayer(EnemyLayer);
        body->GetTransform().SetPosition(
            {static_cast<float>(i % 80) * 2.0f, 0, static_cast<float>(i / 80) * 2.0f});
        body->AddComponent<Rigidbody>();
        body->AddComponent<BoxCollider>(Vector3{0.6f, 1.2f, 0.4f}, Vector3{0, 0.6f, 0});
        crowd.push_back(body);
    }
    runtime.Physics().Simulate(Step);
    bool flipped = false;
    for (auto _ : state) {
        flipped = !flipped;
        for (int i = 0; i < changing; ++i)
            crowd[static_cast<std::size_t>(i * (count / changing))]->SetLayer(
                flipped ? ArrowLayer + 1 : EnemyLayer);
        runtime.Physics().SyncTransforms();
    }
    if (changing > 0)
        state.counters["changes"] = benchmark::Counter(
            static_cast<double>(changing), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(LayerChangesInACrowd)
    ->ArgNames({"bodies", "changing"})
    ->Args({200, 0})
    ->Args({200, 100})
    ->Args({3200, 0})
    ->Args({3200, 100})
    ->Unit(benchmark::kMicrosecond);

// One hundred target zone queries among the enemies and arrows, half spheres, half boxes.
void HundredOverlapQueries(benchmark::State& state) {
    Battlefield field;
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Battlefield::Query& query : field.queries) {
            const auto hits =
                query.box
                    ? field.physics.OverlapBox(query.centre, query.halfExtents, query.orientation,
                                               LayerMask::All())
                    : field.physics.OverlapSphere(query.centre, query.radius, LayerMask::All());
            found += hits.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found/query"] =
        static_cast<double>(found) / (static_cast<double>(state.iterations()) * 100);
}
BENCHMARK(HundredOverlapQueries)->Unit(benchmark::kMicrosecond);

// The same hundred, seeing only the enemies, as the game asks.
void HundredEnemyQueries(benchmark::State& state) {
    Battlefield field;
    const LayerMask enemiesOnly = LayerMask::Of({EnemyLayer});
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Battlefield::Query& query : field.queries) {
            const auto hits =
                query.box ? field.physics.OverlapBox(query.centre, query.halfExtents,
                                                     query.orientation, enemiesOnly)
                          : field.physics.OverlapSphere(query.centre, query.radius, enemiesOnly);
            found += hits.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found/query"] =
        static_cast<double>(found) / (static_cast<double>(state.iterations()) * 100);
}
BENCHMARK(HundredEnemyQueries)->Unit(benchmark::kMicrosecond);

// The peer: the same field in a plain Bullet collision world, written as a game would write it
// straight on Bullet. The same shapes (each enemy a kinematic box and head sphere in one
// compound, and a trigger capsule; each arrow a trigger sphere), the same moves from the same
// seed, arrows kept from meeting arrows by collision groups, and the arrows' contacts that
// began this step found by comparing the touching pairs with the last step's.
class PlainBulletField {
public:
    PlainBulletField()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration) {
        Random random(11); // drawn in the order the battlefield above draws them
        bodyBox = std::make_unique<btBoxShape>(btVector3(0.3f, 0.6f, 0.2f));
        head = std::make_unique<btSphereShape>(0.2f);
        hitZone = std::make_unique<btCapsuleShape>(0.5f, 2.2f - 2 * 0.5f);
        arrowShape = std::make_unique<btSphereShape>(0.05f);
        for (int i = 0; i < EnemyCount; ++i) {
            const btVector3 at(random.Range(-15.0f, 15.0f), 0, random.Range(15.0f, 65.0f));
            auto compound = std::make_unique<btCompoundShape>();
            compound->addChildShape(Offset({0, 0.6f, 0}), bodyBox.get());
            compound->addChildShape(Offset({0, 1.4f, 0}), head.get());
            Enemy enemy;
            enemy.position = at;
            enemy.body = Add(compound.get(), at, btCollisionObject::CF_KINEMATIC_OBJECT, EnemyGroup,
                             AllGroups);
            enemy.zone = Add(hitZone.get(), at + btVector3(0, 1, 0),
                             btCollisionObject::CF_NO_CONTACT_RESPONSE, EnemyGroup, AllGroups);
            compounds.push_back(std::move(compound));
            enemies.push_back(enemy);
        }
        for (int i = 0; i < ArrowCount; ++i) {
            Arrow arrow;
            arrow.position = {random.Range(-15.0f, 15.0f), random.Range(0.0f, 4.0f),
                              random.Range(10.0f, 70.0f)};
            arrow.velocity = {random.Range(-1.0f, 1.0f), random.Range(-3.0f, 6.0f),
                              random.Range(20.0f, 30.0f)};
            arrow.object =
                Add(arrowShape.get(), ToBt(arrow.position),
                    btCollisionObject::CF_NO_CONTACT_RESPONSE, ArrowGroup, AllGroups & ~ArrowGroup);
            arrows.push_back(arrow);
        }
        for (int i = 0; i < 10; ++i) {
            Move();
            Advance();
        }
    }
    ~PlainBulletField() {
        for (auto& object : objects)
            world.removeCollisionObject(object.get());
    }
    PlainBulletField(const PlainBulletField&) = delete;
    PlainBulletField& operator=(const PlainBulletField&) = delete;

    /// The moves of the battlefield above, kept aside until the step hands them to Bullet.
    void Move() {
        for (Arrow& arrow : arrows) {
            arrow.velocity.y -= 9.81f * Step;
            arrow.position += arrow.velocity * Step;
            if (arrow.position.y < 0) {
                arrow.position.y = -arrow.position.y;
                arrow.velocity.y = std::fabs(arrow.velocity.y);
            }
            if (arrow.position.z > 70)
                arrow.position.z -= 60;
        }
        for (Enemy& enemy : enemies) {
            enemy.position.setZ(enemy.position.z() - 1.2f * Step);
            if (enemy.position.z() < 15)
                enemy.position.setZ(enemy.position.z() + 50);
        }
    }

    /// Places everything, finds the pairs and their contacts; returns the contacts that began.
    long Advance() {
        for (Arrow& arrow : arrows)
            arrow.object->getWorldTransform().setOrigin(ToBt(arrow.position));
        for (Enemy& enemy : enemies) {
            enemy.body->getWorldTransform().setOrigin(enemy.position);
            enemy.zone->getWorldTransform().setOrigin(enemy.position + btVector3(0, 1, 0));
        }
        world.performDiscreteCollisionDetection();
        touchingNow.clear();
        long began = 0;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
            if (manifold->getNumContacts() == 0 ||
                !(IsArrow(*manifold->getBody0()) || IsArrow(*manifold->getBody1())))
                continue; // ours counts what the arrows are told of
            const auto key = PairKey(manifold->getBody0(), manifold->getBody1());
            touchingNow.insert(key);
            began += touchingBefore.count(key) == 0 ? 1 : 0;
        }
        touchingBefore.swap(touchingNow);
        return began;
    }

private:
    static constexpr int EnemyGroup = 1 << EnemyLayer;
    static constexpr int ArrowGroup = 1 << ArrowLayer;
    static constexpr int AllGroups = -1;

    struct Enemy {
        btVector3 position;
        btCollisionObject* body = nullptr;
        btCollisionObject* zone = nullptr;
    };
    struct Arrow {
        Vector3 position;
        Vector3 velocity;
        btCollisionObject* object = nullptr;
    };

    static btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
    static btTransform Offset(Vector3 v) {
        btTransform offset;
        offset.setIdentity();
        offset.setOrigin(ToBt(v));
        return offset;
    }
    /// Overlapping, not merely within the contact margin.
    static bool Touching(const btPersistentManifold& manifold) {
        for (int i = 0; i < manifold.getNumContacts(); ++i)
            if (manifold.getContactPoint(i).getDistance() <= 0)
                return true;
        return false;
    }
    static bool IsArrow(const btCollisionObject& object) {
        return object.getBroadphaseHandle()->m_collisionFilterGroup == ArrowGroup;
    }
    static std::uint64_t PairKey(const btCollisionObject* a, const btCollisionObject* b) {
        const auto x = static_cast<std::uint64_t>(a->getWorldArrayIndex());
        const auto y = static_cast<std::uint64_t>(b->getWorldArrayIndex());
        return x < y ? (x << 32) | y : (y << 32) | x;
    }

    btCollisionObject* Add(btCollisionShape* shape, btVector3 at, int flags, int group, int mask) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape);
        object->getWorldTransform().setIdentity();
        object->getWorldTransform().setOrigin(at);
        object->setCollisionFlags(object->getCollisionFlags() | flags);
        world.addCollisionObject(object.get(), group, mask);
        objects.push_back(std::move(object));
        return objects.back().get();
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::unique_ptr<btBoxShape> bodyBox;
    std::unique_ptr<btSphereShape> head;
    std::unique_ptr<btCapsuleShape> hitZone;
    std::unique_ptr<btSphereShape> arrowShape;
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<Enemy> enemies;
    std::vector<Arrow> arrows;
    std::unordered_set<std::uint64_t> touchingBefore;
    std::unordered_set<std::uint64_t> touchingNow;
};

// The peer of PhysicsStepWithMovingArrows, over as many steps: the moves are made untimed,
// handing them to Bullet and finding the contacts is timed.
void PlainBulletStepWithMovingArrows(benchmark::State& state) {
    PlainBulletField field;
    long began = 0;
    long steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field.Move();
        state.ResumeTiming();
        began += field.Advance();
        ++steps;
    }
    // Each contact told to both sides in ours is one pair here.
    state.counters["contacts/step"] = static_cast<double>(began) / static_cast<double>(steps);
}
BENCHMARK(PlainBulletStepWithMovingArrows)->Unit(benchmark::kMillisecond)->Iterations(PeerSteps);

} // namespace
