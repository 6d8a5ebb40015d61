// The field skills at work: the arrow rain's emitter, the turret and the saw stand in a level
// of a hundred foot soldiers from the attack line to the far spawns, twenty of them on the
// salvo's landing points and the others in lanes of their own. A salvo of twenty rain arrows is
// fired with one flight time, so that all twenty come down into their enemies within a few frames
// (a longer reach meets its body's face a little sooner); those frames are timed together:
// the twenty contacts (damage, hurt reaction, stuck arrows, contact effects), the turret searching,
// turning and shooting once every half second, the saw sweeping and spinning through the crowd, and
// the rest of the frame (one 0.02 s physics step, tweens, timers). Between repetitions, untimed,
// the next salvo flies up to the frame before its landing and the enemies are healed, so every
// repetition meets the same field.
#include "content/GameContentLevel.h"

#include "content/FieldSkillModels.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowController.h"
#include "game/enemies/EnemyObstacleController.h"
#include "game/enemies/LowEnemy.h"
#include "game/skills/ArrowRainController.h"
#include "game/skills/TaretController.h"
#include "services/PoolElement.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int Enemies = 100;
constexpr int Lines = 5;
constexpr float Frame = 0.02f;
constexpr float EnemyHealth = 1.0e6f;

class FieldBench {
public:
    FieldBench() {
        auto& runtime = level.level.archers.harness.runtime;
        runtime.SetAudioDevice(std::make_unique<engine::SilentAudioDevice>());
        engine::Transform& root = level.level.archers.level->GetTransform();
        rain = content::BuildArrowRainEmitter(root, {-4.8f, 0.0f, -3.2f});
        // Left switched off: the timed salvos are fired by hand, not by its own cycle.
        rain->poolingManager = level.pools;
        turret = content::BuildTurret(root, {4.9f, 0.0f, 4.5f}, 8.0f);
        turret->arrowDamage = 30.0f;
        engine::SceneObject* saw = content::BuildSaw(root, {0.0f, 0.0f, 10.0f});
        saw->GetComponent<Kel::Bowline::EnemyObstacleController>()->damage = 20.0f;

        // The salvo's landing points: four columns, five lines.
        for (int line = 0; line < Lines; ++line)
            for (const auto& column : rain->cloumnShotPositions)
                landings.push_back(column->Position() +
                                   engine::Vector3{0.0f, 0.0f, 5.0f * static_cast<float>(line)});
        for (const engine::Vector3& at : landings)
            enemies.push_back(AddEnemy(at));
        // The others in lanes of their own, clear of the arrows' last, low stretch (the rain
        // comes in from the emitter on the left, so each arrow ends its flight moving right).
        constexpr float OtherLanes[] = {-5.8f, -3.3f, -0.55f, 5.8f};
        for (int i = 0; enemies.size() < Enemies; ++i)
            enemies.push_back(
                AddEnemy({OtherLanes[i % 4], 0.0f, 5.0f + 1.2f * static_cast<float>(i / 4)}));
        turret->Owner().SetActive(true);
        turret->ResetAndUpdateTaret(0.5f);
        saw->SetActive(true);
        level.Run(0.5f);
        start = rain->arrowsParent->Position();
        // Find the frame of the landing once: the same salvo always lands in the same frame.
        Fire();
        for (framesToLanding = 1; framesToLanding < 200; ++framesToLanding) {
            level.Step(Frame);
            if (Stopped() > 0)
                break;
        }
        // The arrows come down over a few frames: a longer reach enters its body's face a
        // little sooner. Every frame from the first contact to the last is timed.
        for (landingFrames = 1; Stopped() < static_cast<int>(landings.size()) && landingFrames < 50;
             ++landingFrames)
            level.Step(Frame);
        level.Run(1.5f);
    }

    /// Untimed: the enemies healed and the effects back in their pools, then a salvo flown up
    /// to the frame before it lands.
    void Prepare() {
        for (Kel::Bowline::EnemyBase* enemy : enemies)
            enemy->Health = EnemyHealth;
        for (engine::ParticleSystem* effect :
             level.level.archers.harness.runtime.Scenes().FindAll<engine::ParticleSystem>())
            if (effect->Owner().GetComponent<Kel::Managers::Pool::PoolElement>())
                effect->Owner().SetActive(false);
        Fire();
        for (int frame = 1; frame < framesToLanding; ++frame)
            level.Step(Frame);
        for (Kel::Bowline::EnemyBase* enemy : enemies)
            enemy->Health = EnemyHealth;
    }
    /// Arrows of the last salvo that have hit or landed.
    int Stopped() const {
        int stopped = 0;
        for (const auto& arrow : fired)
            stopped += arrow && !arrow->myCollider->Enabled() ? 1 : 0;
        return stopped;
    }
    /// Enemies on the landing points hurt since they were healed.
    int Hits() const {
        int hits = 0;
        for (std::size_t i = 0; i < landings.size(); ++i)
            hits += enemies[i]->Health < EnemyHealth ? 1 : 0;
        return hits;
    }

    content::Testing::GameContentLevel level;
    Kel::Bowline::ArrowRainController* rain = nullptr;
    Kel::Bowline::TaretController* turret = nullptr;
    std::vector<Kel::Bowline::LowEnemy*> enemies;
    std::vector<engine::Vector3> landings;
    engine::Vector3 start;
    int framesToLanding = 0;
    int landingFrames = 0;

private:
    // One flight time for all: the twenty come down together.
    void Fire() {
        fired.clear();
        for (const engine::Vector3& at : landings) {
            rain->ArrowShot(start, at, 0.0f);
            fired.push_back(rain->arrow);
        }
    }
    std::vector<engine::Ref<Kel::Bowline::ArrowController>> fired;
    // A body that reaches up past the arrows' descent, as the game's soldiers do.
    Kel::Bowline::LowEnemy* AddEnemy(engine::Vector3 at) {
        Kel::Bowline::LowEnemy* enemy = level.level.AddEnemy(at, EnemyHealth);
        auto* body = static_cast<engine::BoxCollider*>(enemy->myCollider.Get());
        body->SetSize({0.8f, 1.2f, 0.8f});
        body->SetCentre({0.0f, 0.6f, 0.0f});
        return enemy;
    }
};

// The time is that of all the frames of the landing together (the counter "frames" says how
// many), so it bounds the heaviest of them.
void RainSalvoOfTwentyLandsAmongAHundredEnemiesWithTurretAndSaw(benchmark::State& state) {
    FieldBench bench;
    int least = static_cast<int>(bench.landings.size());
    for (auto _ : state) {
        state.PauseTiming();
        bench.Prepare();
        state.ResumeTiming();
        for (int frame = 0; frame < bench.landingFrames; ++frame)
            bench.level.Step(Frame);
        state.PauseTiming();
        least = std::min(least, bench.Hits());
        state.ResumeTiming();
    }
    state.counters["frames"] = bench.landingFrames;
    if (least < static_cast<int>(bench.landings.size()))
        state.SkipWithError("not every rain arrow came down into its enemy in the timed frames");
    state.counters["hits"] = least;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(bench.landings.size()));
}
BENCHMARK(RainSalvoOfTwentyLandsAmongAHundredEnemiesWithTurretAndSaw)
    ->Unit(benchmark::kMicrosecond);

// The same field's frame with no salvo coming down: the turret and the saw at work among the
// hundred enemies, and the runtime round them.
void FrameOfTheSameFieldWithTurretAndSaw(benchmark::State& state) {
    FieldBench bench;
    for (auto _ : state)
        bench.level.Step(Frame);
}
BENCHMARK(FrameOfTheSameFieldWithTurretAndSaw)->Unit(benchmark::kMicrosecond);

} // namespace
