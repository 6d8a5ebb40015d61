/*
 * Steps particle systems through time and checks how many particles they emit, how those move, age
 * and fade, and when a system stops or switches its object off. Tests start from quiet settings,
 * turn on the one feature they need, and advance the runtime in quarter-second frames so that
 * counts can be worked out by hand. Random features are checked through ranges and averages, or by
 * comparing systems with equal seeds. The last suite covers effects that deactivate their object
 * when finished.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/render/RenderRegistry.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace engine {
namespace {

using Settings = ParticleSystem::Settings;

/// One second, played once, long-lived particles and nothing emitted unless a test asks.
Settings Quiet() {
    Settings settings;
    settings.duration = 1.0f;
    settings.looping = false;
    // Longer than the tests that keep this value run for, so a change in the count comes from
    // emission and not from particles dying.
    settings.startLifetime = 10.0f;
    settings.emissionRate = 0.0f;
    return settings;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // Settings and seed go in before the first frame is stepped, so the clock starts at 0 with
    // both in place. The non-fatal check on the settings reports a bad set but still returns the
    // system.
    ParticleSystem* Make(Settings settings, std::uint64_t seed = 7) {
        SceneObject* object = CreateObject("fx");
        auto* system = object->AddComponent<ParticleSystem>();
        EXPECT_TRUE(system->SetSettings(std::move(settings)));
        system->SetSeed(seed);
        return system;
    }

    /// Quarter-second frames, exact in binary.
    void Run(int frames) {
        // A quarter has an exact binary form, so after two steps the clock is exactly 0.5 and
        // tests may rely on events that fall right on a frame's end.
        for (int i = 0; i < frames; ++i)
            runtime.Step(0.25f);
    }

    Runtime runtime;
};

TEST_F(ParticleSystemTest, BurstsFireWhenTheClockReachesThem) {
    Settings settings = Quiet();
    // The second frame ends at 0.5 and includes the burst there, 3 + 12 = 15. The third runs to
    // 0.75 and takes in both 0.6 and 0.7, 15 + 1 + 2 = 18.
    settings.bursts = {{0.5f, 12}, {0.0f, 3}, {0.6f, 1}, {0.7f, 2}}; // any order
    ParticleSystem* fx = Make(settings);
    Run(1); // the burst at 0 goes on the first frame
    EXPECT_EQ(fx->ParticleCount(), 3u);
    Run(1);
    EXPECT_EQ(fx->ParticleCount(), 15u);
    Run(1); // both later bursts lie within this frame
    EXPECT_EQ(fx->ParticleCount(), 18u);
    // Seven frames make 1.75 s, well past the one-second cycle, so a burst fired again would raise
    // the count.
    Run(4);
    EXPECT_EQ(fx->ParticleCount(), 18u);
    EXPECT_FALSE(fx->IsPlaying()); // one cycle, not looping
    EXPECT_TRUE(fx->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingRepeatsTheBurstsEveryCycle) {
    Settings settings = Quiet();
    settings.looping = true;
    // A burst at the very end of the cycle still belongs to it. Four frames give 2 + 5 = 7; the
    // fifth opens the next cycle, fires the burst at 0 again for 9, and the playback time restarts
    // instead of reading 1.25.
    settings.bursts = {{0.0f, 2}, {1.0f, 5}};
    ParticleSystem* fx = Make(settings);
    Run(4); // the first cycle, ending on its last burst
    EXPECT_EQ(fx->ParticleCount(), 7u);
    Run(1);
    EXPECT_EQ(fx->ParticleCount(), 9u);
    EXPECT_FLOAT_EQ(fx->PlaybackTime(), 0.25f);
    EXPECT_TRUE(fx->IsPlaying());
}

TEST_F(ParticleSystemTest, RateEmitsItsShareOfEachFrame) {
    Settings settings = Quiet();
    settings.emissionRate = 3.0f; // 0.75 a frame: owed fractions carry over
    settings.duration = 2.0f;
    ParticleSystem* fx = Make(settings);
    // The running totals are 0.75, 1.5, 2.25, 3, 3.75, 4.5, 5.25 and 6, with the whole part
    // emitted. The cycle ends at 2 s, after frame 8, so the last two frames add nothing.
    const std::size_t expected[] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 6};
    for (std::size_t frame = 0; frame < std::size(expected); ++frame) {
        Run(1);
        EXPECT_EQ(fx->ParticleCount(), expected[frame]) << "after frame " << frame + 1;
    }
}

TEST_F(ParticleSystemTest, RateTimesTimeAcrossCycles) {
    Settings settings = Quiet();
    settings.emissionRate = 20.0f;
    settings.looping = true;
    // The second frame runs from 0.25 to 0.5 and crosses the cycle's end at 0.375. The rest of
    // such a frame must count towards the next cycle, or the total would fall short of 20 * 2 =
    // 40.
    settings.duration = 0.375f; // cycles that end inside frames
    ParticleSystem* fx = Make(settings);
    Run(8); // 2 s
    EXPECT_EQ(fx->ParticleCount(), 40u);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    Settings settings = Quiet();
    // A pair is a range from which each particle draws its own value, while a single number, as
    // used further down, gives them the same one.
    settings.startLifetime = {0.5f, 1.0f};
    ParticleSystem* fx = Make(settings);
    fx->Emit(50);
    Run(1);
    EXPECT_EQ(fx->ParticleCount(), 50u);
    // With lifetimes spread between 0.5 and 1, about half of the fifty should be left at 0.75 s.
    // The test asks just for some and not all, so it does not depend on the exact draws.
    Run(2); // 0.75 s old: those that had less have gone
    EXPECT_GT(fx->ParticleCount(), 0u);
    EXPECT_LT(fx->ParticleCount(), 50u);
    for (const auto& particle : fx->Particles())
        EXPECT_GT(particle.lifetime, 0.75f);
    Run(1); // a second in: every lifetime is over
    EXPECT_EQ(fx->ParticleCount(), 0u);
    // Being alive means still playing or still having particles. Here the one-second cycle is over
    // as well, so both have ended.
    EXPECT_FALSE(fx->IsAlive());

    settings.startLifetime = 0.5f;
    fx->SetSettings(settings);
    fx->Emit(3);
    Run(1);
    EXPECT_EQ(fx->ParticleCount(), 3u);
    Run(1); // exactly as old as its lifetime: gone
    EXPECT_EQ(fx->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndClearEndsTheParticles) {
    Settings settings = Quiet();
    settings.emissionRate = 8.0f;
    settings.looping = true;
    ParticleSystem* fx = Make(settings);
    Run(2);
    ASSERT_EQ(fx->ParticleCount(), 4u);
    // A plain stop ends emission and leaves the four particles to live on; passing true removes
    // them too.
    fx->Stop();
    Run(2);
    EXPECT_EQ(fx->ParticleCount(), 4u);
    EXPECT_FALSE(fx->IsPlaying());
    EXPECT_TRUE(fx->IsAlive());
    fx->Stop(true);
    EXPECT_EQ(fx->ParticleCount(), 0u);
    EXPECT_FALSE(fx->IsAlive());

    fx->Play(); // from the start of a cycle again
    Run(1);
    // Two particles, 8 * 0.25, and a clock at 0.25 show that nothing is left over from the earlier
    // run.
    EXPECT_EQ(fx->ParticleCount(), 2u);
    EXPECT_FLOAT_EQ(fx->PlaybackTime(), 0.25f);
}

TEST_F(ParticleSystemTest, NeverMoreThanTheLimit) {
    Settings settings = Quiet();
    settings.maxParticles = 10;
    settings.emissionRate = 100.0f;
    settings.bursts = {{0.0f, 25}};
    ParticleSystem* fx = Make(settings);
    // The limit cuts a request short instead of refusing it: 10 of the 25 are made. The burst and
    // the rate then find no room in the next three frames.
    fx->Emit(25);
    EXPECT_EQ(fx->ParticleCount(), 10u);
    Run(3);
    EXPECT_EQ(fx->ParticleCount(), 10u);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    Settings settings = Quiet();
    settings.emissionRate = 12.0f;
    settings.startSpeed = {1.0f, 3.0f};
    settings.startSize = {0.1f, 0.4f};
    // The shortest lifetime is 2 s and the run lasts 1 s, so no particle dies and the lists can be
    // compared index by index.
    settings.startLifetime = {2.0f, 5.0f};
    settings.shape = {ParticleSystem::Shape::Kind::Cone, 40.0f, 0.5f};
    ParticleSystem* a = Make(settings, 99);
    ParticleSystem* b = Make(settings, 99);
    ParticleSystem* other = Make(settings, 100);
    Run(4);
    ASSERT_EQ(a->ParticleCount(), 12u);
    ASSERT_EQ(b->ParticleCount(), a->ParticleCount());
    // The number emitted comes from the rate, 12 in one second, and does not depend on the seed.
    ASSERT_EQ(other->ParticleCount(), a->ParticleCount());
    bool allSame = true;
    for (std::size_t i = 0; i < a->ParticleCount(); ++i) {
        const auto& p = a->Particles()[i];
        const auto& q = b->Particles()[i];
        // Compared exactly and without a tolerance: the same seed must repeat the same arithmetic
        // to the last bit.
        EXPECT_EQ(p.position, q.position);
        EXPECT_EQ(p.velocity, q.velocity);
        EXPECT_EQ(p.size, q.size);
        EXPECT_EQ(p.lifetime, q.lifetime);
        // Another seed might match on a single particle by chance, so the test fails only if the
        // velocities agree for the whole list.
        allSame = allSame && p.velocity == other->Particles()[i].velocity;
    }
    EXPECT_FALSE(allSame) << "another seed gives other directions";
}

TEST_F(ParticleSystemTest, ConeSpraysWithinItsAngleAroundTheEmittersForward) {
    Settings settings = Quiet();
    settings.shape = {ParticleSystem::Shape::Kind::Cone, 30.0f, 0.0f};
    settings.startSpeed = 2.0f;
    // In world space the velocities are in world axes and can be compared with world up directly,
    // even though the emitter is turned.
    settings.simulationSpace = ParticleSystem::Space::World;
    ParticleSystem* fx = Make(settings);
    fx->GetTransform().SetEulerAngles({-90, 0, 0}); // pointing up, as a flame would
    fx->Emit(200);
    float widest = 0.0f;
    for (const auto& particle : fx->Particles()) {
        EXPECT_NEAR(particle.velocity.Magnitude(), 2.0f, 1e-4f);
        widest = std::fmax(widest, Vector3::Angle(particle.velocity, Vector3::Up()));
    }
    // The angle is measured from the axis to the edge, so the full spray is 60 degrees wide. The
    // lower bound catches a spray bunched near the axis, which the upper one alone would accept.
    EXPECT_LE(widest, 30.0f + 1e-3f);
    EXPECT_GT(widest, 20.0f) << "the spray fills the cone";
}

TEST_F(ParticleSystemTest, SphereStartsInsideItsRadiusAndFliesOutwards) {
    Settings settings = Quiet();
    settings.shape = {ParticleSystem::Shape::Kind::Sphere, 0.0f, 1.5f};
    ParticleSystem* fx = Make(settings);
    fx->Emit(200);
    Vector3 sum;
    for (const auto& particle : fx->Particles()) {
        EXPECT_LE(particle.position.Magnitude(), 1.5f + 1e-4f);
        // A velocity that does not point back towards the centre has a dot product of zero or more
        // with the position; the small allowance is for rounding.
        EXPECT_GE(Vector3::Dot(particle.position, particle.velocity), -1e-4f);
        sum += particle.velocity.Normalized();
    }
    // The mean of 200 evenly spread unit directions has a length of about 1 / sqrt(200) = 0.07, so
    // 0.2 leaves room for chance while a clear lean would fail.
    EXPECT_LT((sum / 200.0f).Magnitude(), 0.2f) << "no favoured direction";
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
    Settings settings = Quiet();
    settings.startSpeed = 0.0f;
    settings.gravity = 10.0f;
    ParticleSystem* fx = Make(settings);
    fx->GetTransform().SetEulerAngles({0, 0, 90}); // gravity stays world down in local space
    fx->Emit(1);
    Run(2);
    // Speed is updated before position. The first step gives -2.5 and moves to -0.625; the second
    // gives -5 and moves a further -1.25, which makes -1.875. Moving first would give -0.625.
    const Vector3 fall = fx->WorldPosition(fx->Particles()[0]);
    EXPECT_NEAR(fall.x, 0.0f, 1e-4f);
    EXPECT_NEAR(fall.y, -1.875f, 1e-4f); // two steps of 0.25 s, velocity first
    EXPECT_NEAR(fall.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindWhenTheEmitterMoves) {
    for (auto space : {ParticleSystem::Space::World, ParticleSystem::Space::Local}) {
        Settings settings = Quiet();
        settings.startSpeed = 0.0f;
        settings.simulationSpace = space;
        ParticleSystem* fx = Make(settings);
        fx->Emit(1);
        // The particle is emitted at the origin before the move. In world space it stays at x = 0,
        // while in local space it is carried along to x = 5.
        fx->GetTransform().SetPosition({5, 0, 0});
        Run(1);
        const float x = fx->WorldPosition(fx->Particles()[0]).x;
        EXPECT_FLOAT_EQ(x, space == ParticleSystem::Space::World ? 0.0f : 5.0f);
    }
}

TEST_F(ParticleSystemTest, ColourFadesOverEachParticlesLife) {
    Settings settings = Quiet();
    settings.startLifetime = 1.0f;
    settings.startColour = Color::Yellow();
    settings.endColour = Color::Clear();
    ParticleSystem* fx = Make(settings);
    fx->Emit(1);
    Run(2);
    // Half a second is half of the lifetime, so the colour is midway between the start and the
    // end, with alpha fading along with red and green.
    EXPECT_TRUE(Color::ApproxEqual(fx->ColourOf(fx->Particles()[0]), {0.5f, 0.5f, 0, 0.5f}));
}

TEST_F(ParticleSystemTest, PlaysOnEnableUnlessToldOtherwiseRightAfterBeingAdded) {
    SceneObject* object = CreateObject("fx");
    auto* quiet = object->AddComponent<ParticleSystem>();
    Settings settings = Quiet();
    // Set after the component is added but before the first frame, which is early enough to keep
    // it from playing. The other system keeps its default settings and so shows that playing is
    // the default.
    settings.playOnEnable = false;
    quiet->SetSettings(settings);
    auto* eager = object->AddComponent<ParticleSystem>();
    Run(1);
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(eager->IsPlaying());
    EXPECT_GT(eager->ParticleCount(), 0u);

    // Taken out of the pool and back: the particles went with it, and it plays afresh.
    object->SetActive(false);
    EXPECT_EQ(eager->ParticleCount(), 0u);
    EXPECT_FALSE(eager->IsPlaying());
    object->SetActive(true);
    Run(1);
    EXPECT_TRUE(eager->IsPlaying());
    // A clock that had merely been paused would read 0.5 here, after one frame before and one
    // after the break.
    EXPECT_FLOAT_EQ(eager->PlaybackTime(), 0.25f);
}

TEST_F(ParticleSystemTest, BadSettingsAreRefusedAndTheOldOnesKept) {
    // The field text does double duty: it labels the case and is the word that the error message
    // must contain. The spoiling functions capture nothing, so they fit a plain function pointer.
    struct Case {
        const char* field;
        void (*spoil)(Settings&);
    };
    const Case cases[] = {
        {"duration", [](Settings& s) { s.duration = 0.0f; }},
        {"lifetime",
         [](Settings& s) {
             s.startLifetime = {-1.0f, 1.0f};
         }},
        {"speed", [](Settings& s) { s.startSpeed = std::nanf(""); }},
        {"size", [](Settings& s) { s.startSize = -0.5f; }},
        {"rate", [](Settings& s) { s.emissionRate = -3.0f; }},
        {"burst",
         [](Settings& s) {
             s.bursts = {{0.5f, -2}};
         }},
        {"burst",
         [](Settings& s) {
             // The burst lies after the end of the one-second cycle and could not fire within it;
             // the looping test shows that one exactly at the end is accepted.
             s.bursts = {{1.5f, 2}};
         }},
        {"cone", [](Settings& s) { s.shape.angle = 120.0f; }},
        {"radius", [](Settings& s) { s.shape.radius = -1.0f; }},
        {"limit", [](Settings& s) { s.maxParticles = -1; }},
    };
    ParticleSystem* fx = Make(Quiet());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Settings settings = Quiet();
        settings.emissionRate = 50.0f; // would show if the rest were taken
        c.spoil(settings);
        LogCapture log;
        EXPECT_FALSE(fx->SetSettings(settings));
        EXPECT_TRUE(log.Contains(c.field, LogLevel::Error));
        // Still the quiet rate of 0 and not 50, so a refused set is dropped whole, including its
        // valid fields.
        EXPECT_EQ(fx->GetSettings().emissionRate, 0.0f);
    }
    LogCapture log;
    fx->Emit(-1);
    EXPECT_TRUE(log.HasErrors());
    EXPECT_EQ(fx->ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ListedForDrawingOnlyWhileLive) {
    ParticleSystem* fx = Make(Quiet());
    // Asks the registry afresh on each call, so the check after disabling does not look at an old
    // list.
    const auto live = [] { return RenderRegistry::Shared().All<ParticleSystem>(); };
    ASSERT_EQ(live().size(), 1u);
    EXPECT_EQ(live()[0], fx);
    fx->SetEnabled(false);
    EXPECT_TRUE(live().empty());
}

struct DoneCase {
    const char* name;
    bool disableWhenDone;
    bool looping;
    bool activeAfterwards;
};

void PrintTo(const DoneCase& c, std::ostream* out) {
    *out << c.name;
}

// A fixture of its own, because GoogleTest needs one that carries the parameter type.
class ParticleSystemDoneTest : public ::testing::TestWithParam<DoneCase> {
protected:
    Runtime runtime;
};

// A one-shot effect taken from a pool must switch itself off to go back; a looping one runs on
// until its owner stops it, and without the setting the object stays as it is.
TEST_P(ParticleSystemDoneTest, OnlyAFinishedEffectThatAsksForItSwitchesItsObjectOff) {
    const DoneCase& param = GetParam();
    Settings settings = Quiet();
    // Longer than the one-second cycle, to separate the end of emission from the end of the last
    // particle. At 1 s the burst's particles still have time left; by 2 s they are gone.
    settings.startLifetime = 1.5f;
    settings.bursts = {{0.0f, 4}};
    settings.looping = param.looping;
    settings.disableWhenDone = param.disableWhenDone;
    SceneObject* object = CreateObject("fx");
    auto* fx = object->AddComponent<ParticleSystem>();
    ASSERT_TRUE(fx->SetSettings(settings));
    for (int i = 0; i < 4; ++i) // one second: the cycle has ended, the particles still live
        runtime.Step(0.25f);
    EXPECT_TRUE(object->ActiveSelf()) << "still showing its last particles";
    for (int i = 0; i < 4; ++i)
        runtime.Step(0.25f);
    EXPECT_EQ(object->ActiveSelf(), param.activeAfterwards);
}

// The flags are, in order, disabling when done, looping, and whether the object is still active
// after two seconds. The looping case fires a new burst in each cycle and never finishes, so it
// stays active although it asks to be switched off.
INSTANTIATE_TEST_SUITE_P(Effects, ParticleSystemDoneTest,
                         ::testing::Values(DoneCase{"OneShotThatAsks", true, false, false},
                                           DoneCase{"OneShotThatDoesNotAsk", false, false, true},
                                           DoneCase{"LoopingThatAsks", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
