// The archers' two hot moments: the release that fires a whole volley (target search, twelve
// pooled arrows, their hops) and one frame of aiming (the 30-point preview arc redrawn and the
// marker moved). A frame of the same scene without aiming is measured too, so that the
// runtime's own frame cost can be taken off the aiming frame.
#include "core/AssetManager.h"
#include "core/EventRunner.h"
#include "core/MainManager.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArcherAddController.h"
#include "game/archery/ArcherBlock.h"
#include "game/archery/ArrowController.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/archery/ArrowTarget.h"
#include "game/archery/GameClassesReferences.h"
#include "game/archery/PlayerShotController.h"
#include "game/archery/ShotCalculator.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"
#include "services/ScriptablePooling.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Kel::Bowline::ArcherBlock;
using Kel::Bowline::ArcherBlockArea;
using Kel::Bowline::ArrowController;
using Kel::Managers::Pool::PoolID;

// AddEnemy puts the bodies on this layer and BuildLevel puts the same number into enemyLayerMask,
// so the two must stay in step for the target box to see them.
constexpr int EnemyLayer = 8;
constexpr float Frame = 1.0f / 60.0f;

// An enemy body: a box collider on the enemy layer and the point arrows home on.
class BenchEnemy : public Kel::Bowline::ArrowTarget {
public:
    engine::Ref<engine::Transform> hitPoint;
    // The damage overrides are empty, so a hit takes nothing from an enemy and every volley meets
    // the same bodies, however many iterations run.
    void ArrowContact(engine::Transform&, float) override {}
    void Damage(float, engine::Vector3) override {}
    engine::Transform* GetPreciseTarget() override { return hitPoint.Get(); }
    void ContinuousDamageAction(float, float, std::int32_t, Kel::Managers::Pool::PoolID) override {}
};

class ArcheryBench {
public:
    // The order matters: BuildPools hands its manager to main, BuildLevel creates shots, and
    // AddArcher needs both shots and level. The step at the end runs the first frame over the new
    // objects here, outside the timed loops.
    ArcheryBench(int archerCount, int enemyCount) {
        {
            // The braces end the capture straight after Initialize, so it does not cover what the
            // later set-up logs.
            engine::LogCapture quiet; // the main manager stops at the managers left out here
            main = engine::CreateObject("ManagerScene")->AddComponent<Kel::Managers::MainManager>();
            main->SetAssetManager(std::make_shared<AssetManager>());
            main->Initialize();
        }
        BuildPools();
        BuildLevel();
        // Twelve archers stand at x from -6 to 5, one unit apart, and the remainder by 4 deals
        // them out three to each row value.
        for (int i = 0; i < archerCount; ++i)
            AddArcher(static_cast<ArcherBlockArea>(i % 4), static_cast<float>(i) - 6.0f);
        // Enemies stand six to a line: number 0 is at (-3, 0, 8) and number 11 at (2, 0, 9), since
        // 11 % 6 is 5 and 11 / 6 is 1.
        for (int i = 0; i < enemyCount; ++i)
            AddEnemy({static_cast<float>(i % 6) - 3.0f, 0.0f, 8.0f + static_cast<float>(i / 6)});
        runtime.Step(Frame);
    }
    // This body runs before any member is destroyed, so the pools shut down while the runtime that
    // holds their objects is still there.
    ~ArcheryBench() { pools->OnApplicationQuit(); }

    /// Sends every flying arrow back to its pool, as their landing would.
    void ReturnArrows() {
        // A handle is tested before it is followed, and arrows already switched off are left
        // alone. The step afterwards gives the runtime one frame with the arrows inactive before
        // the next volley asks for them.
        for (const auto& arrow : arrows)
            if (arrow && arrow->Owner().ActiveSelf())
                arrow->Owner().SetActive(false);
        runtime.Step(Frame);
    }

    // Declared first so that it exists before the constructor body creates objects, and is
    // destroyed after the arrow handles below.
    engine::Runtime runtime;
    Kel::Managers::MainManager* main = nullptr;
    Kel::Managers::PoolingManager* pools = nullptr;
    Kel::Bowline::PlayerShotController* shots = nullptr;
    engine::SceneObject* level = nullptr;
    // Filled by the pool recipe each time it builds an arrow, so it lists every pooled arrow,
    // flying or waiting, and not just the last volley.
    std::vector<engine::Ref<ArrowController>> arrows;

private:
    void BuildPools() {
        engine::SceneObject* holder = engine::CreateObject("Pools");
        pools = holder->AddComponent<Kel::Managers::PoolingManager>();
        pools->poolParent =
            &engine::CreateObject("PoolParent", &holder->GetTransform())->GetTransform();
        auto data = std::make_shared<Kel::Managers::Pool::ScriptablePooling>();
        for (std::string_view kind : Kel::Managers::Pool::PoolIDNames) {
            const bool arrow = kind == "Arrow";
            // The recipe keeps this pointer to append to arrows, so the bench must not be moved or
            // copied while the pools can still build. Kinds other than "Arrow" get a bare
            // PoolElement, which is enough to be pooled.
            auto recipe = std::make_shared<const engine::ObjectTemplate>(
                std::string(kind),
                [this, arrow](engine::SceneObject& root) {
                    root.AddComponent<Kel::Managers::Pool::PoolElement>();
                    if (!arrow)
                        return;
                    engine::SceneObject* model =
                        engine::CreateObject("Model", &root.GetTransform());
                    auto* controller = root.AddComponent<ArrowController>();
                    controller->rotateTransform = &model->GetTransform();
                    // The collider is a trigger, so it reports overlaps without pushing bodies
                    // apart. The controller gets a pointer to this same component.
                    auto* trigger = root.AddComponent<engine::SphereCollider>();
                    trigger->SetTrigger(true);
                    controller->myCollider = trigger;
                    arrows.emplace_back(*controller);
                },
                false);
            data->poolObjects.push_back({recipe, std::string(kind), arrow ? 24 : 32, true});
        }
        pools->poolingData = data;
        // Initialize takes no arguments, so poolParent and poolingData have to be set before it.
        // Only then is the manager handed to main.
        pools->Initialize();
        main->SetPoolingManager(pools);
    }

    void BuildLevel() {
        level = engine::CreateObject("Level");
        auto* registry = level->AddComponent<Kel::Bowline::GameClassesReferences>();
        registry->ShotCalculator = level->AddComponent<Kel::Bowline::ShotCalculator>();
        registry->ArrowSkillsController =
            level->AddComponent<Kel::Bowline::ArrowSkillsController>();
        registry->ArcherAddController = level->AddComponent<Kel::Bowline::ArcherAddController>();
        shots = engine::CreateObject("Shots", &level->GetTransform())
                    ->AddComponent<Kel::Bowline::PlayerShotController>();
        registry->PlayerShotController = shots;
        // The marker starts at z 3, halfway along the sweep from z 0 to z 6.
        shots->shotTargetPoint = &Child("Marker", {0, 0, 3});
        shots->startTargetPosition = &Child("SweepStart", {0, 0, 0});
        shots->endTargetPosition = &Child("SweepEnd", {0, 0, 6});
        engine::Transform& box = Child("TargetBox", {0, 0, 10});
        // Centred on (0, 0, 10), a box of this full size spans x -7 to 7 and z 5 to 15. The twelve
        // enemies at x -3 to 2 and z 8 to 9 lie well inside; moving them or the box can leave the
        // volley without targets.
        box.SetLocalScale({14, 4, 10});
        shots->referanceOverlabBoxCube = &box;
        shots->enemyLayerMask = engine::LayerMask::Of({EnemyLayer});
        shots->mainTrajectoryStartPoint = &Child("PreviewStart", {0, 1, -2});
        shots->mainTrajectory =
            Child("MainTrajectory", {}).Owner().AddComponent<engine::LineRenderer>();
        // Comes last, once the registry's fields and the shot controller's own references are
        // filled in.
        registry->RegisterAllClass();
    }

    // Builds one archer under the level. The shot start is a child one unit up, so it ends at (x,
    // 1, -2), the height and depth of PreviewStart. The block's fields are filled before shots
    // receives it.
    void AddArcher(ArcherBlockArea row, float x) {
        engine::SceneObject* tile = engine::CreateObject("Archer", &level->GetTransform());
        tile->GetTransform().SetPosition({x, 0, -2});
        engine::SceneObject* start = engine::CreateObject("ShotStart", &tile->GetTransform());
        start->GetTransform().SetLocalPosition({0, 1, 0});
        auto* animator = tile->AddComponent<engine::VertexAnimator>();
        animator->AddClip(engine::AnimationClip("ArcherStrecth", 0.5f, false));
        animator->AddClip(engine::AnimationClip("ArcherThrow", 0.5f, false));
        auto* block = tile->AddComponent<ArcherBlock>();
        block->ArcherBlockArea = row;
        block->ShotStartPosition = &start->GetTransform();
        block->ArcherAnimator = animator;
        block->Live = true;
        shots->AddArcher(*block);
    }

    // The collider, tag and layer sit on the body, while the point to home on is a child one unit
    // above it. BenchEnemy gets that child's transform, which GetPreciseTarget then returns.
    void AddEnemy(engine::Vector3 position) {
        engine::SceneObject* body = engine::CreateObject("Enemy");
        body->SetTag("Enemy");
        body->SetLayer(EnemyLayer);
        body->GetTransform().SetPosition(position);
        body->AddComponent<engine::BoxCollider>();
        engine::SceneObject* hit = engine::CreateObject("ArrowHitPoint", &body->GetTransform());
        hit->GetTransform().SetLocalPosition({0, 1, 0});
        body->AddComponent<BenchEnemy>()->hitPoint = &hit->GetTransform();
    }

    // Parents the new object to level, so level must already exist. The position is set after
    // parenting and in world space, unlike the shot start and hit point, which use local
    // positions.
    engine::Transform& Child(const char* name, engine::Vector3 position) {
        engine::SceneObject* object = engine::CreateObject(name, &level->GetTransform());
        object->GetTransform().SetPosition(position);
        return object->GetTransform();
    }
};

// The release of an aimed volley, through the bus as the input raises it: twelve archers
// share out the twelve enemies inside the target box.
void VolleyOfTwelveIntoTwelveEnemies(benchmark::State& state) {
    ArcheryBench bench(12, 12);
    for (auto _ : state) {
        state.PauseTiming();
        bench.ReturnArrows();
        // Set by hand so that the release finds a button already held, without running the aiming
        // frames. Both this and the return of the arrows happen with the clock stopped; only
        // ButtonUp is timed.
        bench.shots->buttonHold = true;
        state.ResumeTiming();
        Kel::Managers::Events::EventRunner::ButtonUp();
    }
    // Reads the flag as the last volley left it, so a scene in which nothing was targeted is
    // reported as an error instead of a fast time.
    if (!bench.shots->targetEnemyFind)
        state.SkipWithError("the volley found no enemy in the target box");
    state.SetItemsProcessed(state.iterations() * 12);
}
BENCHMARK(VolleyOfTwelveIntoTwelveEnemies)->Unit(benchmark::kMicrosecond);

// One whole frame of the runtime while the player aims with a 30-point preview.
void AimingFrameWithThirtyPointPreview(benchmark::State& state) {
    ArcheryBench bench(12, 0);
    // The button goes down once and is never released, so the timed frames all belong to one long
    // aim. The 20 steps before them, a third of a second of game time, let the aim phase begin,
    // and the check below confirms that it did.
    Kel::Managers::Events::EventRunner::ButtonDown();
    for (int i = 0; i < 20; ++i)
        bench.runtime.Step(Frame);
    if (!bench.shots->buttonHold || bench.shots->trajectorySpheres.size() != 30)
        state.SkipWithError("the aim phase did not begin with 30 preview spheres");
    for (auto _ : state)
        bench.runtime.Step(Frame);
}
BENCHMARK(AimingFrameWithThirtyPointPreview)->Unit(benchmark::kMicrosecond);

// The same scene and frame without aiming: what the runtime costs around the game logic.
void IdleFrameOfTheSameLevel(benchmark::State& state) {
    ArcheryBench bench(12, 0);
    // The same archers and the same 20 untimed frames as the aiming case, so the held button is
    // the difference between the two.
    for (int i = 0; i < 20; ++i)
        bench.runtime.Step(Frame);
    for (auto _ : state)
        bench.runtime.Step(Frame);
}
BENCHMARK(IdleFrameOfTheSameLevel)->Unit(benchmark::kMicrosecond);

} // namespace
