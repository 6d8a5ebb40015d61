// One frame of game logic at the height of a wave: 200 enemies walking in with their
// colliders, animators and pieces, and 2000 arrows in flight hopping onto them (one in eight
// a standard shot down to the ground), with the contacts, hurt reactions, deaths, contact
// effects, hit flashes, death bursts and glinting money pickups they cause. The frame is one
// 0.02 s physics step, no drawing. Between frames, untimed, the scene is kept as it was:
// enemies that were cleaned up after dying, or came close to the archers, are spawned again
// at the far end, arrows that left the air are refired from the pool, spent effects and
// loose arrows go back to their pools. Arrows fly on a layer of their own that does not meet
// itself, as a volley never hits itself; the same frame is also measured with every arrow's
// trigger meeting every other, and over a sweep of enemies (50 to 1,600) and arrows (500 to
// 8,000) for the curve.
#include "game/TestLevelParts.h"
#include "game/archery/ArcheryFixture.h"
#include "game/enemies/EnemyLevel.h"

#include "content/ArrowTemplates.h"
#include "content/AssetSources.h"
#include "content/EnemyTemplates.h"
#include "content/PoolTemplates.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/archery/ArrowController.h"
#include "game/economy/MoneyExplosionManager.h"
#include "game/enemies/LowEnemy.h"
#include "services/PoolElement.h"
#include "services/PoolingManager.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Kel::Bowline::ArrowController;
using Kel::Bowline::Testing::EnemyLevel;
using Kel::Managers::Pool::PoolID;

constexpr int EnemyCount = 200;
constexpr int ArrowsInFlight = 2000;
constexpr float FrameTime = 0.02f; // exactly one physics step
constexpr int ArrowLayer = 9;
// Enough health for about six seconds under this fire, so most of the wave stands at a time
// and about one enemy dies every other frame.
constexpr float EnemyHealth = 2000.0f;
// An enemy this close to the attack line is taken back before it leaps at an archer, which
// would end the level.
constexpr float TakeBackZ = 12.0f;
// Longer than a landed arrow waits before it goes back to its pool by itself.
constexpr double LooseArrowTime = 1.2;

// A foot soldier that also counts the arrow contacts it takes.
class CountedEnemy final : public Kel::Bowline::LowEnemy {
public:
    static inline long contacts = 0;

    void ArrowContact(engine::Transform& arrow, float arrowBaseDamage) override {
        ++contacts;
        LowEnemy::ArrowContact(arrow, arrowBaseDamage);
    }
};

/// Kills throw money and level-ups offer cards; this level has no money or skill manager.
bool Explained(const std::string& error) {
    return error.find("there is no money manager") != std::string::npos ||
           error.find("there is no skill manager") != std::string::npos;
}

class WaveBench {
public:
    /// `arrowsMeetArrows`: leave the arrows on the default layer, where they touch each other.
    explicit WaveBench(bool arrowsMeetArrows, int enemyCount = EnemyCount,
                       int arrowsInFlight = ArrowsInFlight)
        : arrowsInFlight_(arrowsInFlight), arrowLayer(arrowsMeetArrows ? 0 : ArrowLayer),
          random(23) {
        // The game's own silent device: the fixture's recording one keeps every voice forever.
        level.archers.harness.runtime.SetAudioDevice(std::make_unique<engine::SilentAudioDevice>());
        BuildPools();
        if (!arrowsMeetArrows)
            level.archers.harness.runtime.Physics().SetLayersCollide(ArrowLayer, ArrowLayer, false);
        // Kills throw their money pickups; with no money manager in this level nobody pays.
        money = engine::CreateObject("MoneyExplosion")
                    ->AddComponent<Kel::Bowline::MoneyExplosionManager>();
        level.listener->moneyExplosionManager = money;
        for (const auto& block : level.archers.archers->archerBlocks)
            shotStarts.push_back(block->ShotStartPosition.Get());
        for (int i = 0; i < enemyCount; ++i) {
            CountedEnemy* enemy = level.AddEnemy<CountedEnemy>({0.0f, 0.0f, 100.0f}, EnemyHealth);
            content::AddHurtLooks(*enemy, flash); // as the game's: a flash and a death burst
            // The body's hit box stands on the ground around the point arrows home on.
            auto* box = static_cast<engine::BoxCollider*>(enemy->myCollider.Get());
            box->SetSize({0.8f, 1.8f, 0.8f});
            box->SetCentre({0.0f, 0.9f, 0.0f});
            box->SetTrigger(true); // as the game's enemies: it shoves nothing
            enemies.push_back(enemy);
            Spawn(*enemy);
        }
        log.Clear(); // what the level says while it is set up is the fixtures' business
    }
    ~WaveBench() { arrowPools->OnApplicationQuit(); }
    WaveBench(const WaveBench&) = delete;
    WaveBench& operator=(const WaveBench&) = delete;

    /// One frame of the level: one physics step and the frame's game logic.
    void Step() { level.Step(FrameTime); }

    /// The untimed upkeep between frames that keeps the load the same.
    void KeepSteady() {
        const double now = level.archers.harness.runtime.GetTime().GameTime();
        for (CountedEnemy* enemy : enemies) {
            if (!enemy->Owner().ActiveSelf()) { // cleaned up after its death
                enemy->Owner().SetActive(true);
                Spawn(*enemy);
            } else if (enemy->Live && enemy->GetTransform().Position().z < TakeBackZ) {
                enemy->Owner().SetActive(false);
                enemy->Owner().SetActive(true);
                Spawn(*enemy);
            }
        }
        int flying = 0;
        for (Slot& slot : arrows) {
            ArrowController* arrow = slot.arrow.Get();
            if (!arrow || !arrow->Owner().ActiveInHierarchy())
                continue;
            if (arrow->jumpTween.IsActive()) {
                ++flying;
                slot.looseSince = -1.0;
            } else if (arrow->GetTransform().Parent()) {
                slot.looseSince = -1.0; // stuck in an enemy, which lets it go
            } else if (slot.looseSince < 0.0) {
                slot.looseSince = now;
            } else if (now - slot.looseSince > LooseArrowTime) {
                // Let go by an enemy that was cleaned up; the level's end would take it back.
                arrow->Owner().SetActive(false);
            }
        }
        for (; flying < arrowsInFlight_; ++flying)
            Fire();
        ReturnSpentEffects();
        level.listener->deadCounter = 0; // the wave never ends
        for (const auto& line : log.Lines())
            if (line.level == engine::LogLevel::Error && !Explained(line.text) &&
                unexpected.empty())
                unexpected = line.text;
        log.Clear();
    }

    int EnemiesAlive() const {
        int alive = 0;
        for (const CountedEnemy* enemy : enemies)
            alive += enemy->Owner().ActiveSelf() && enemy->Live ? 1 : 0;
        return alive;
    }

    int ArrowsFlying() const {
        int flying = 0;
        for (const Slot& slot : arrows)
            if (const ArrowController* arrow = slot.arrow.Get())
                flying += arrow->Owner().ActiveInHierarchy() && arrow->jumpTween.IsActive();
        return flying;
    }

    /// The physics world's broadphase work so far.
    engine::PhysicsCounts PhysicsCounts() {
        return level.archers.harness.runtime.Physics().Counts();
    }

    std::string unexpected; // the first error logged that this level does not explain

private:
    struct Slot {
        engine::Ref<ArrowController> arrow;
        double looseSince = -1.0;
    };

    /// The pools the frame takes from: the arrows as the arrow template is, the game's own
    /// money pickup (with its glint), and for every other kind the game's own stand-in (its
    /// effects play a short puff).
    void BuildPools() {
        content::AssetSources sources;
        content::AddArrowTemplates(sources);
        content::AddPoolTemplates(sources);
        arrowPools = Kel::Testing::MakePools(
            level.archers.harness,
            Kel::Testing::PoolsOfEveryKind(
                [&sources](PoolID kind, const std::string& name) {
                    return kind == PoolID::Arrow
                               ? Kel::Bowline::Testing::ArcheryWorld::ArrowTemplate()
                               : sources.templates.at(name);
                },
                [this](PoolID kind) {
                    return kind == PoolID::Arrow      ? 2 * arrowsInFlight_
                           : kind == PoolID::ArrowHit ? arrowsInFlight_
                                                      : 16;
                }),
            "ArrowPools");
        poolParent = arrowPools->poolParent.Get();
    }

    void Spawn(CountedEnemy& enemy) {
        const engine::Vector3 spawn{random.Range(-10.0f, 10.0f), 0.0f, random.Range(20.0f, 60.0f)};
        enemy.SpawnAndMove(spawn, {spawn.x, 0.0f, EnemyLevel::AttackLineZ}, {spawn.x, 0.0f, 1.5f});
    }

    /// One arrow from the pool, as an archer's shot takes and fires it.
    void Fire() {
        engine::Transform& start = *shotStarts[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(shotStarts.size())))];
        engine::SceneObject* object =
            arrowPools->GetObjectById(PoolID::Arrow, start.Position(),
                                      engine::Quaternion::Identity(), engine::Vector3::Zero());
        auto* arrow = object->GetComponent<ArrowController>();
        if (known.emplace(arrow, arrows.size()).second) {
            arrows.push_back({arrow, -1.0});
            arrow->myCollider->Owner().SetLayer(arrowLayer);
        }
        arrows[known.at(arrow)].looseSince = -1.0;
        arrow->GetTransform().SetParent(nullptr);
        CountedEnemy* target = random.Range(0, 8) == 0 ? nullptr : Target();
        if (target)
            arrow->PreciseShot(*target->ArrowHitPoint, 3.0f, nullptr, 0.0f);
        else
            arrow->Shot({start.Position().x, 0.0f, random.Range(5.0f, 15.0f)}, 3.0f, nullptr, 0.0f,
                        0.0f, 0.0f);
    }

    /// A walking enemy, as the target box would find one.
    CountedEnemy* Target() {
        for (int tries = 0; tries < 16; ++tries) {
            CountedEnemy* enemy = enemies[static_cast<std::size_t>(
                random.Range(0, static_cast<int>(enemies.size())))];
            if (enemy->Live && enemy->moveTween.IsActive())
                return enemy;
        }
        return nullptr;
    }

    /// A contact effect goes back once its puff is over, as its stop action would send it.
    void ReturnSpentEffects() {
        for (std::size_t i = 0; i < poolParent->ChildCount(); ++i) {
            engine::SceneObject& effect = poolParent->GetChild(i)->Owner();
            if (!effect.ActiveSelf())
                continue;
            if (const auto* particles = effect.GetComponent<engine::ParticleSystem>();
                particles && !particles->IsAlive())
                effect.SetActive(false);
        }
    }

    int arrowsInFlight_ = ArrowsInFlight;
    int arrowLayer = 0;
    engine::LogCapture log; // before the level: it outlives every message of the level
    EnemyLevel level;
    engine::Random random;
    Kel::Managers::PoolingManager* arrowPools = nullptr;
    engine::Transform* poolParent = nullptr;
    Kel::Bowline::MoneyExplosionManager* money = nullptr;
    std::vector<engine::Transform*> shotStarts;
    std::vector<CountedEnemy*> enemies;
    std::vector<Slot> arrows;
    std::unordered_map<ArrowController*, std::size_t> known;
    std::shared_ptr<engine::Material> flash =
        std::make_shared<engine::Material>("EnemyFlash", engine::Color::White());
};

void RunWave(benchmark::State& state, bool arrowsMeetArrows, int enemyCount = EnemyCount,
             int arrowsInFlight = ArrowsInFlight) {
    WaveBench bench(arrowsMeetArrows, enemyCount, arrowsInFlight);
    // Ten seconds of play: the flights, deaths and effects reach their steady numbers.
    for (int i = 0; i < 500; ++i) {
        bench.KeepSteady();
        bench.Step();
    }
    CountedEnemy::contacts = 0;
    const engine::PhysicsCounts before = bench.PhysicsCounts();
    double alive = 0.0;
    double flying = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        bench.KeepSteady();
        alive += bench.EnemiesAlive();
        flying += bench.ArrowsFlying();
        state.ResumeTiming();
        bench.Step();
    }
    if (!bench.unexpected.empty())
        state.SkipWithError(("the level logged: " + bench.unexpected).c_str());
    const auto frames = static_cast<double>(state.iterations());
    state.counters["enemies alive"] = alive / frames;
    state.counters["arrows in flight"] = flying / frames;
    state.counters["contacts/frame"] = static_cast<double>(CountedEnemy::contacts) / frames;
    // The broadphase work behind them: the boxes renewed for what moved, the proxies made
    // for arrows shot, the pairs found, and the exact shape tests of the pairs.
    const engine::PhysicsCounts after = bench.PhysicsCounts();
    const auto perFrame = [frames](std::uint64_t from, std::uint64_t to) {
        return static_cast<double>(to - from) / frames;
    };
    state.counters["renewals/frame"] = perFrame(before.boxRenewals, after.boxRenewals);
    state.counters["proxies made/frame"] = perFrame(before.proxiesMade, after.proxiesMade);
    state.counters["pairs added/frame"] = perFrame(before.pairsAdded, after.pairsAdded);
    state.counters["trigger tests/frame"] = perFrame(before.triggerTests, after.triggerTests);
    // Time per arrow asked to fly, so the curve shows whether arrows cost more in a crowd.
    state.counters["s/arrow"] = benchmark::Counter(static_cast<double>(arrowsInFlight),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void FrameOfAFullWave(benchmark::State& state) {
    RunWave(state, false);
}
BENCHMARK(FrameOfAFullWave)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same frames every run: 250 of them (five seconds of play, a few flights over) after
// the same warm-up, so that cache simulations of two builds look at the very same work.
void FrameOfAFullWaveFixedFrames(benchmark::State& state) {
    RunWave(state, false);
}
BENCHMARK(FrameOfAFullWaveFixedFrames)->Unit(benchmark::kMillisecond)->Iterations(250);

// The same wave with the arrows' triggers meeting each other: every pair of arrows near
// each other is a pair the physics keeps and checks.
void FrameOfAFullWaveWithArrowsMeetingArrows(benchmark::State& state) {
    RunWave(state, true);
}
BENCHMARK(FrameOfAFullWaveWithArrowsMeetingArrows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The curve: arguments are enemies and arrows asked to fly. Enemies swept at 2,000 arrows,
// arrows swept at 200 enemies.
void FrameOfAWaveSwept(benchmark::State& state) {
    RunWave(state, false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(FrameOfAWaveSwept)
    ->ArgNames({"enemies", "arrows"})
    ->Args({50, 2000})
    ->Args({400, 2000})
    ->Args({800, 2000})
    ->Args({1600, 2000})
    ->Args({200, 500})
    ->Args({200, 1000})
    ->Args({200, 2000})
    ->Args({200, 4000})
    ->Args({200, 8000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace
