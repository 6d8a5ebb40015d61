#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <cmath>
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
    for (auto _ : state) {
        state.PauseTiming();
        field.MoveArrows();
        field.MoveEnemies();
        state.ResumeTiming();
        field.runtime.Step(Step);
        ++steps;
    }
    state.counters["contacts/step"] = static_cast<double>(HitCounter::hits) / steps;
}
BENCHMARK(PhysicsStepWithMovingArrows)->Unit(benchmark::kMillisecond)->MinTime(2.0);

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

} // namespace
