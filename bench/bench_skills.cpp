// The landing of an elemental volley: twelve archers have fired with the bomb, fire and
// lightning arrows all charged, so the arrow skills controller lends the earliest taken (the
// bomb) and the others wait. Sixty foot soldiers stand round the landing points; each of the
// twelve arrows strikes its area (the pooled blast, the sphere query, the damage and hurt
// reaction of every enemy in reach), then the frame itself runs (one 0.02 s physics step,
// tweens, the blasts' particles). The same is measured for a fire volley, whose twelve
// arrows set the enemies they hit on fire. The enemies have health enough never to die, so
// every repetition meets the same field; between repetitions, untimed, the spent effects go
// back to their pools and the burns are put out.
#include "content/GameContentLevel.h"

#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneObject.h"
#include "game/archery/ArrowSkillsController.h"
#include "game/enemies/LowEnemy.h"
#include "game/skills/BombArrow.h"
#include "game/skills/FireArrow.h"
#include "game/skills/LightningArrow.h"

#include <benchmark/benchmark.h>

#include <initializer_list>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

using Kel::Bowline::Skills;
using Kel::Managers::Pool::PoolID;

constexpr int Archers = 12;
constexpr int Enemies = 60;
constexpr float Frame = 0.02f;
// Far more than a repetition deals, and small enough that a hit still shows in a float.
constexpr float EnemyHealth = 1.0e6f;

class SkillBench {
public:
    SkillBench() {
        // Heard, not recorded: the recording device of the tests keeps every play it was given.
        level.level.archers.harness.runtime.SetAudioDevice(
            std::make_unique<engine::SilentAudioDevice>());
        auto& registry = *level.level.archers.registry;
        arrows = level.level.archers.level->AddComponent<Kel::Bowline::ArrowSkillsController>();
        registry.ArrowSkillsController = arrows;
        bomb = Take<Kel::Bowline::BombArrow>(PoolID::BombExplosion);
        fire = Take<Kel::Bowline::FireArrow>(PoolID::FireArrowHit);
        fire->continuousFxPoolID = PoolID::FireContinuousFx;
        lightning = Take<Kel::Bowline::LightningArrow>(PoolID::Lightning);
        // Ten across the field, six deep, round the depth the volley comes down at.
        for (int i = 0; i < Enemies; ++i)
            enemies.push_back(level.level.AddEnemy({-6.75f + 1.5f * static_cast<float>(i % 10),
                                                    0.0f, 9.0f + 0.8f * static_cast<float>(i / 10)},
                                                   EnemyHealth));
        // Where the twelve arrows of a standard volley land: each archer's lane, rows staggered.
        for (int i = 0; i < Archers; ++i)
            landings.push_back(
                {-5.5f + static_cast<float>(i), 0.0f, 10.0f + static_cast<float>((i % 4) - 1)});
        level.Run(0.5f);
    }

    /// The volley has been fired: the controller lends the first charged skill, which starts
    /// to cool down.
    Skills* Fire() {
        Skills* lent = arrows->GetArrowSkills();
        if (lent)
            lent->SkillFired();
        return lent;
    }

    /// Untimed: every skill charged again, effects back in their pools, burns put out.
    void Reset() {
        for (Skills* skill : std::initializer_list<Skills*>{bomb, fire, lightning})
            skill->Ready = true;
        for (Kel::Bowline::EnemyBase* enemy : enemies) {
            enemy->Health = EnemyHealth;
            enemy->continuousDamageIDisposable.Dispose();
            enemy->continuousStart = false;
            if (auto* fx = enemy->continuousFx.Get())
                fx->SetActive(false);
        }
        for (engine::ParticleSystem* effect :
             level.level.archers.harness.runtime.Scenes().FindAll<engine::ParticleSystem>())
            if (effect->Owner().GetComponent<Kel::Managers::Pool::PoolElement>())
                effect->Owner().SetActive(false);
        level.Step(Frame);
    }

    content::Testing::GameContentLevel level;
    Kel::Bowline::ArrowSkillsController* arrows = nullptr;
    Kel::Bowline::BombArrow* bomb = nullptr;
    Kel::Bowline::FireArrow* fire = nullptr;
    Kel::Bowline::LightningArrow* lightning = nullptr;
    std::vector<Kel::Bowline::LowEnemy*> enemies;
    std::vector<engine::Vector3> landings;

private:
    template <class T>
    T* Take(PoolID effect) {
        auto* skill = level.level.archers.level->AddComponent<T>();
        skill->ContactFxPoolID = effect;
        if constexpr (!std::is_same_v<T, Kel::Bowline::FireArrow>)
            skill->targetLayerMask = engine::LayerMask::Of({content::EnemyLayer});
        skill->SkillActive(nullptr);
        return skill;
    }
};

void BombVolleyOfTwelveLandsAmongSixtyEnemies(benchmark::State& state) {
    SkillBench bench;
    std::size_t hits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        const float before = bench.enemies.front()->Health;
        state.ResumeTiming();
        Skills* lent = bench.Fire();
        for (const engine::Vector3& landing : bench.landings)
            lent->SkillAction(landing);
        bench.level.Step(Frame);
        state.PauseTiming();
        if (lent != bench.bomb)
            state.SkipWithError("the bomb, taken first, should ride on the volley");
        hits += bench.enemies.front()->Health < before ? 1 : 0;
        state.ResumeTiming();
    }
    if (hits == 0)
        state.SkipWithError("the strikes reached no enemy");
    state.SetItemsProcessed(state.iterations() * Archers);
}
BENCHMARK(BombVolleyOfTwelveLandsAmongSixtyEnemies)->Unit(benchmark::kMicrosecond);

void FireVolleyOfTwelveHitsTwelveOfSixtyEnemies(benchmark::State& state) {
    SkillBench bench;
    bench.bomb->Ready = false;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Reset();
        bench.bomb->Ready = false;
        state.ResumeTiming();
        Skills* lent = bench.Fire();
        for (int i = 0; i < Archers; ++i)
            lent->SkillAction(*bench.enemies[static_cast<std::size_t>(i * 5)]);
        bench.level.Step(Frame);
        state.PauseTiming();
        if (lent != bench.fire || !bench.enemies.front()->continuousStart)
            state.SkipWithError("the fire arrow should ride and set its enemies burning");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * Archers);
}
BENCHMARK(FireVolleyOfTwelveHitsTwelveOfSixtyEnemies)->Unit(benchmark::kMicrosecond);

// The same field's frame with nothing struck: what the runtime and the standing enemies cost
// around the strikes.
void FrameOfTheSameFieldWithoutAVolley(benchmark::State& state) {
    SkillBench bench;
    for (auto _ : state)
        bench.level.Step(Frame);
}
BENCHMARK(FrameOfTheSameFieldWithoutAVolley)->Unit(benchmark::kMicrosecond);

} // namespace
