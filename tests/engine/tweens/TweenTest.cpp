/*
 * Exercises tweens by stepping an engine runtime by hand and checking the driven value, the
 * tween's handle and the record of its callbacks after each step. Tests on the parameterised
 * fixture run once per way of reaching the float; the others use the getter and setter or make
 * their own tweens. The static Tweens functions register with the live runtime, whose Step then
 * advances them, while some tests call TweenManager::Advance to move a single update kind. Setters
 * and callbacks capture fixture members or test locals by reference, so those must stay alive
 * while the runtime is being stepped.
 */
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

// A UI value (a panel's alpha, a counter) driven through a getter and a setter, or written
// in place.
class FloatTweenTest : public ::testing::Test {
protected:
    // Both forms end up writing the fixture's value, so a test can set it beforehand and read it
    // back without knowing which form is in use.
    Tween TweenValueTo(float to, float duration) {
        if (inPlace)
            return Tweens::To(value, to, duration);
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, to, duration);
    }

    // Takes count separate steps rather than one long one, because OnStep counts, delays and loop
    // turns depend on how the time is divided into frames.
    void Frames(int count, float delta) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    Runtime runtime;
    float value = 0.0f;
    // Stays false for plain FloatTweenTest tests, so they go through the getter and setter;
    // FloatFormTest sets it from its parameter.
    bool inPlace = false;
};

enum class FloatForm { GetterAndSetter, InPlace };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// FloatForm. Without it a failure would print the parameter as raw bytes or a number.
void PrintTo(FloatForm form, std::ostream* out) {
    *out << (form == FloatForm::InPlace ? "InPlace" : "GetterAndSetter");
}

// What a float tween does must not depend on how it reaches the value.
class FloatFormTest : public FloatTweenTest, public ::testing::WithParamInterface<FloatForm> {
protected:
    // GetParam is already valid in the constructor, so the form is settled before the test body
    // makes its first tween.
    FloatFormTest() { inPlace = GetParam() == FloatForm::InPlace; }
};

INSTANTIATE_TEST_SUITE_P(Forms, FloatFormTest,
                         ::testing::Values(FloatForm::GetterAndSetter, FloatForm::InPlace),
                         [](const ::testing::TestParamInfo<FloatForm>& info) {
                             // The returned text becomes the suffix of the test's name in place of
                             // an index, so it must be unique per form and hold only characters
                             // GoogleTest accepts in names.
                             return info.param == FloatForm::InPlace
                                        ? std::string("InPlace")
                                        : std::string("GetterAndSetter");
                         });

TEST_P(FloatFormTest, FollowsItsEaseAndEndsExactlyOnTheTarget) {
    // All four eases share one runtime and one value. Each pass resets the value to 2 first, and
    // each tween has ended by the last step of its pass, so nothing carries over.
    for (const Ease ease : {Ease::Linear, Ease::InQuad, Ease::OutBack, Ease::InOutSine}) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        value = 2.0f;
        Tween tween = TweenValueTo(6.0f, 1.0f).SetEase(ease);
        // Quarters are exact in binary, so elapsed time gathers no rounding error and the fourth
        // step lands on exactly 1 s. At t = 0.5 with a linear ease the value is 2 + 4 * 0.5 = 4.
        for (const float t : {0.25f, 0.5f, 0.75f}) {
            runtime.Step(0.25f);
            EXPECT_FLOAT_EQ(value, 2.0f + 4.0f * Evaluate(ease, t)) << "at " << t << " s";
            EXPECT_TRUE(tween.IsActive());
        }
        runtime.Step(0.25f);
        // Compared exactly, unlike the points on the way: the final write must be the target
        // itself, not a start plus a scaled difference that rounding could leave slightly off.
        EXPECT_EQ(value, 6.0f);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_P(FloatFormTest, EasesOutQuadraticallyByDefault) {
    TweenValueTo(8.0f, 1.0f);
    runtime.Step(0.25f);
    // 1 - (1 - 0.25)^2
    EXPECT_FLOAT_EQ(value, 8.0f * 0.4375f);
    runtime.Step(0.25f);
    // At half time the default ease gives 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_FLOAT_EQ(value, 8.0f * 0.75f);
}

// The 0.35 s duration is no multiple of the 0.1 s frame. Three frames reach 0.3 s, still short of
// the end, and the fourth would reach 0.4 s, so progress has to be held at 1 instead of running
// past 0.7.
TEST_P(FloatFormTest, LandsOnTheTargetWhenTheLastFrameOvershootsTheEnd) {
    value = 0.1f;
    int steps = 0;
    TweenValueTo(0.7f, 0.35f).SetEase(Ease::Linear).OnStep([&] { ++steps; });
    Frames(3, 0.1f);
    EXPECT_LT(value, 0.7f);
    runtime.Step(0.1f);
    EXPECT_EQ(value, 0.7f);
    Frames(2, 0.1f);
    EXPECT_EQ(value, 0.7f);
    // The frame that ends the tween counts as a step; the two frames after it do not.
    EXPECT_EQ(steps, 4);
}

TEST_P(FloatFormTest, WaitsForItsDelayAndCarriesTheRestOfTheFrameIntoThePlay) {
    int steps = 0;
    Tween tween =
        TweenValueTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnStep([&] { ++steps; });
    runtime.Step(0.25f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(steps, 0);
    // Elapsed covers play time only, so it stays 0 through the delay, and OnStep is silent for as
    // long.
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    runtime.Step(0.3f); // 0.05 s past the delay
    // The two frames add up to 0.55 s, so 0.05 s of a 1 s linear tween to 10 has played, giving
    // 0.5. A tolerance is used because 0.3 and 0.05 are not exact in binary.
    EXPECT_NEAR(value, 0.5f, 1e-5f);
    EXPECT_NEAR(tween.Elapsed(), 0.05f, 1e-6f);
    EXPECT_EQ(steps, 1);
}

TEST_P(FloatFormTest, ReadsItsStartingValueWhenItStartsNotWhenItIsMade) {
    TweenValueTo(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    runtime.Step(0.25f);
    value = 6.0f; // something else moved the value while the tween waited
    // Uses up the delay exactly, so the tween starts here with no play time and takes 6 as its
    // starting value.
    runtime.Step(0.25f);
    EXPECT_EQ(value, 6.0f);
    runtime.Step(0.25f);
    // A quarter of the way from 6 to 10 is 7. A start captured at creation, when the value was 0,
    // would give 2.5 here.
    EXPECT_FLOAT_EQ(value, 6.0f + 4.0f * 0.25f);
}

struct UpdateCase {
    // An expected progress of exactly 0 marks a stopped clock and makes the test check that
    // neither the setter nor OnStep has run.
    TweenUpdate update;
    float timeScale;
    float expected; // progress after one 0.1 s frame
};

// Each case gets a runtime of its own, so no fixture.
TEST(TweenUpdateTest, EachUpdateKindFollowsItsOwnClock) {
    const UpdateCase cases[] = {
        {TweenUpdate::GameTime, 1.0f, 0.1f}, {TweenUpdate::GameTime, 0.5f, 0.05f},
        {TweenUpdate::GameTime, 0.0f, 0.0f}, {TweenUpdate::Physics, 1.0f, 0.1f},
        {TweenUpdate::Physics, 0.5f, 0.04f}, // two 0.02 s steps; 0.01 s waits for the next frame
        {TweenUpdate::Physics, 0.0f, 0.0f},  {TweenUpdate::RealTime, 1.0f, 0.1f},
        {TweenUpdate::RealTime, 0.5f, 0.1f}, {TweenUpdate::RealTime, 0.0f, 0.1f},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE("update " + std::to_string(static_cast<int>(c.update)) + ", time scale " +
                     std::to_string(c.timeScale));
        // A new runtime per case keeps the time scale and any physics time left over from one case
        // out of the next.
        Runtime fresh;
        fresh.GetTime().SetTimeScale(c.timeScale);
        // Lies outside the 0 to 1 range of the tween, so a setter that never ran can be told apart
        // from one that wrote 0.
        float progress = -1.0f;
        int steps = 0;
        Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { progress = v; })
            .SetEase(Ease::Linear)
            .SetUpdate(c.update)
            .OnStep([&] { ++steps; });
        fresh.Step(0.1f);
        if (c.expected == 0.0f) {
            EXPECT_EQ(progress, -1.0f) << "a frozen clock must not even start the tween";
            EXPECT_EQ(steps, 0);
        } else {
            EXPECT_NEAR(progress, c.expected, 1e-5f);
        }
    }
}

// The tween lasts three 0.1 s frames. The zero-length frame must not add a step, and the frames
// left over after the end must add nothing. In the last playing frame the order is step, complete,
// kill.
TEST_P(FloatFormTest, RunsEachCallbackTheRightNumberOfTimes) {
    std::vector<std::string> calls;
    TweenValueTo(1.0f, 0.3f)
        .OnStep([&] { calls.push_back("step"); })
        .OnComplete([&] { calls.push_back("complete"); })
        .OnKill([&] { calls.push_back("kill"); });
    runtime.Step(0.1f);
    runtime.Step(0.0f); // a frame that moves nothing
    Frames(4, 0.1f);
    const std::vector<std::string> expected = {"step", "step", "step", "complete", "kill"};
    EXPECT_EQ(calls, expected);
}

// After 0.25 s of a linear tween to 4 the value is 1. A plain Kill keeps that 1 and runs only
// OnKill; Kill(true) writes 4 and runs OnComplete before OnKill.
TEST_P(FloatFormTest, KillLeavesTheValueWhileCompleteJumpsToTheEnd) {
    for (const bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "kill");
        value = 0.0f;
        std::vector<std::string> calls;
        Tween tween = TweenValueTo(4.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .OnComplete([&] { calls.push_back("complete"); })
                          .OnKill([&] { calls.push_back("kill"); });
        runtime.Step(0.25f);
        tween.Kill(complete);
        EXPECT_EQ(value, complete ? 4.0f : 1.0f);
        EXPECT_FALSE(tween.IsActive());
        tween.Kill(complete); // a second call finds nothing to end
        // Long enough to play the whole duration, so a tween that had survived the kill would show
        // up in the value or in the calls.
        Frames(4, 0.25f);
        EXPECT_EQ(value, complete ? 4.0f : 1.0f);
        const std::vector<std::string> expected = complete
                                                      ? std::vector<std::string>{"complete", "kill"}
                                                      : std::vector<std::string>{"kill"};
        EXPECT_EQ(calls, expected);
    }
}

// No frame follows Complete, so the target must be written inside the call itself, with the
// remaining 1.75 s of delay skipped.
TEST_P(FloatFormTest, CompletingDuringTheDelayStartsAndFinishesAtOnce) {
    Tween tween = TweenValueTo(3.0f, 1.0f).SetDelay(2.0f);
    runtime.Step(0.25f);
    tween.Complete();
    EXPECT_EQ(value, 3.0f);
    EXPECT_FALSE(tween.IsActive());
}

// A paused tween is still active but not playing. The 0.75 s spent paused is not added to Elapsed,
// so one more frame after Play brings it to 0.5 s, not 1.25 s.
TEST_P(FloatFormTest, PausedTweenHoldsItsValueAndResumesWhereItStopped) {
    Tween tween = TweenValueTo(1.0f, 1.0f).SetEase(Ease::Linear);
    runtime.Step(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Frames(3, 0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    tween.Play();
    EXPECT_TRUE(tween.IsPlaying());
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(tween.Elapsed(), 0.5f);
}

TEST_P(FloatFormTest, SpeedBasedDurationComesFromTheDistanceAtTheStart) {
    value = 2.0f;
    // 4 units per second; the value moves to 6 during the delay, so 4 units to go: 1 s.
    Tween tween = TweenValueTo(10.0f, 4.0f).SetSpeedBased().SetEase(Ease::Linear).SetDelay(0.5f);
    // A speed-based tween cannot know its duration until it has read its starting value, and
    // reports 0 until then.
    EXPECT_EQ(tween.Duration(), 0.0f) << "unknown before it starts";
    runtime.Step(0.25f);
    value = 6.0f;
    runtime.Step(0.25f);
    // With the start taken at creation the distance would be 10 - 2 = 8 units and the duration 2
    // s.
    EXPECT_FLOAT_EQ(tween.Duration(), 1.0f);
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 7.0f);
    // Brings play time to 0.75 s, so the tween is still running; the next frame reaches the full
    // second.
    Frames(2, 0.25f);
    EXPECT_TRUE(tween.IsActive());
    runtime.Step(0.25f);
    EXPECT_EQ(value, 10.0f);
    EXPECT_FALSE(tween.IsActive());
}

struct LoopCase {
    LoopType type;
    // Total number of plays, not extra repeats: 2 plays of 1 s end at 2 s. With -1 the tween runs
    // until it is killed.
    int loops;
    int frames; // of 0.25 s, on a 1 s tween from 0 to 1
    float expected;
    bool active;
};

// Yoyo plays every second loop backwards. Five frames are 1.25 s, a quarter into the way back, so
// 0.75; two loops end on the start, three on the target. After 42 frames, 10.5 s, ten loops are
// done and the eleventh, a forward one, is halfway at 0.5.
TEST_P(FloatFormTest, LoopsRestartOrTurnBack) {
    const LoopCase cases[] = {
        {LoopType::Restart, 2, 5, 0.25f, true},   {LoopType::Restart, 2, 8, 1.0f, false},
        {LoopType::Yoyo, 2, 5, 0.75f, true},      {LoopType::Yoyo, 2, 8, 0.0f, false},
        {LoopType::Yoyo, 3, 12, 1.0f, false},     {LoopType::Yoyo, -1, 42, 0.5f, true},
        {LoopType::Restart, -1, 41, 0.25f, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE((c.type == LoopType::Yoyo ? "yoyo x" : "restart x") + std::to_string(c.loops) +
                     " after " + std::to_string(c.frames) + " frames");
        value = 0.0f;
        int completes = 0;
        Tween tween = TweenValueTo(1.0f, 1.0f)
                          .SetEase(Ease::Linear)
                          .SetLoops(c.loops, c.type)
                          .OnComplete([&] { ++completes; });
        Frames(c.frames, 0.25f);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(tween.IsActive(), c.active);
        // OnComplete belongs to the whole tween, not to each loop, so it runs once at the end and
        // not at all for one that is still looping.
        EXPECT_EQ(completes, c.active ? 0 : 1);
        // Ends the cases that are still running; otherwise they would go on writing the shared
        // value during the next case.
        tween.Kill();
    }
}

TEST_F(FloatTweenTest, AnEndedHandleNamesNothingEvenWhenItsSlotIsReused) {
    int oldCallbacks = 0;
    Tween old = TweenValueTo(1.0f, 0.1f).OnKill([&] { ++oldCallbacks; });
    runtime.Step(0.25f);
    ASSERT_FALSE(old.IsActive());
    ASSERT_EQ(oldCallbacks, 1);

    float other = 0.0f;
    Tween fresh = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { other = v; });
    // Every call through an ended handle must do nothing, whatever now uses its slot. Had
    // SetDelay(3.0f) reached the fresh tween, it would still be waiting after the next frame and
    // other would stay at 0.
    old.Kill();
    old.Complete();
    old.Pause();
    old.SetEase(Ease::InBack).SetDelay(3.0f).SetLoops(4).OnKill([&] { ++oldCallbacks; });
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    runtime.Step(0.25f);
    EXPECT_GT(other, 0.0f);
    EXPECT_EQ(oldCallbacks, 1);
    // A default-made handle behaves like an ended one.
    EXPECT_EQ(Tween{}.IsActive(), false);
}

// Arrows in flight: every frame some tweens are killed and new ones take their slots, some
// moved to the physics step and back, while the old places in the lists are still there.
// Each live tween must advance exactly once per update, and a killed one never again.
TEST_F(FloatTweenTest, TweensThatTakeTheSlotsOfKilledOnesAdvanceOncePerUpdate) {
    // Held through unique_ptr because the OnStep callback keeps a raw pointer to it: the address
    // must not change when the vectors grow or the flight moves to the killed list. Killed flights
    // are kept so that a stray late step would still be counted.
    struct Flight {
        Tween tween;
        int steps = 0;
        int frames = 0; // updates it has been alive for
        TweenUpdate update = TweenUpdate::GameTime;
    };
    std::vector<std::unique_ptr<Flight>> flights;
    std::vector<std::unique_ptr<Flight>> killed;
    auto launch = [&](int n) {
        auto flight = std::make_unique<Flight>();
        Flight* f = flight.get();
        f->tween =
            Tweens::Float(0.0f, 1.0f, 100.0f, [](float) {}).SetEase(Ease::Linear).OnStep([f] {
                ++f->steps;
            });
        // Of every six launches, n % 6 == 1 stays on the physics step, while n % 6 == 4 goes there
        // and comes straight back, leaving two places in the lists for one tween.
        if (n % 3 == 1) { // to the physics step, and for some back again
            f->tween.SetUpdate(TweenUpdate::Physics);
            f->update = TweenUpdate::Physics;
        }
        if (n % 6 == 4) {
            f->tween.SetUpdate(TweenUpdate::GameTime);
            f->update = TweenUpdate::GameTime;
        }
        flights.push_back(std::move(flight));
    };
    for (int n = 0; n < 60; ++n)
        launch(n);
    int launched = 60;
    for (int frame = 0; frame < 40; ++frame) {
        runtime.Step(0.02f); // one physics step and one frame
        // Counted after the step but before any kill or launch, so a flight killed below has this
        // update included and a new one starts from 0.
        for (auto& flight : flights)
            ++flight->frames;
        // A volley's worth hits: the oldest ten are killed, ten new ones are fired.
        for (int i = 0; i < 10; ++i) {
            flights.front()->tween.Kill();
            killed.push_back(std::move(flights.front()));
            flights.erase(flights.begin());
            launch(launched++);
        }
    }
    // Gives the last ten launched their first update, and shows that the last ten killed take no
    // further step.
    runtime.Step(0.02f);
    for (auto& flight : flights)
        ++flight->frames;
    for (const auto& flight : flights) {
        EXPECT_TRUE(flight->tween.IsActive());
        EXPECT_EQ(flight->steps, flight->frames);
    }
    for (const auto& flight : killed) {
        EXPECT_FALSE(flight->tween.IsActive());
        // Equal counts prove both halves: no missed or doubled step while alive, and none after
        // the kill. A tween lasts 100 s, so none ends by itself here.
        EXPECT_EQ(flight->steps, flight->frames);
    }
}

TEST_F(FloatTweenTest, AnUpdateKindSetFromACallbackCountsFromTheNextUpdate) {
    TweenManager& tweens = runtime.Tweens();
    std::vector<std::string> steps;
    // Both handles are declared ahead of the first tween so its callback can capture them by
    // reference. The one for later is filled in before any update runs; made stays empty until the
    // callback assigns it.
    Tween later;
    Tween made;
    // The first tween's first step sends a later one (still ahead in the same update) to
    // the physics step, and makes a new one there.
    Tweens::Float(0.0f, 1.0f, 10.0f, [](float) {}).OnStep([&] {
        steps.push_back("first");
        // Lets the reroute happen once only; from its second step on, the first tween just records
        // itself.
        if (made.IsActive())
            return;
        later.SetUpdate(TweenUpdate::Physics);
        made = Tweens::Float(0.0f, 1.0f, 10.0f, [](float) {})
                   .SetUpdate(TweenUpdate::Physics)
                   .OnStep([&] { steps.push_back("made"); });
    });
    float laterValue = -1.0f;
    later = Tweens::Float(0.0f, 1.0f, 10.0f, [&](float v) { laterValue = v; })
                .SetEase(Ease::Linear)
                .OnStep([&] { steps.push_back("later"); });

    // Advancing the manager directly moves one update kind at a time, which runtime.Step would not
    // allow.
    tweens.Advance(TweenUpdate::GameTime, 0.1f);
    tweens.Advance(TweenUpdate::GameTime, 0.1f);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "first"}));
    EXPECT_EQ(laterValue, -1.0f) << "moved away before its turn in the first update";
    tweens.Advance(TweenUpdate::Physics, 0.1f);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "first", "later", "made"}));
    // One 0.1 s update of a 10 s tween gives 0.01, so neither game-time update added to its
    // progress.
    EXPECT_NEAR(laterValue, 0.01f, 1e-6f);
    EXPECT_EQ(tweens.ActiveCount(), 3u);
}

TEST_F(FloatTweenTest, TweensKeepTheirOrderAndHandlesWhenMostAroundThemEnd) {
    TweenManager& tweens = runtime.Tweens();
    // Static so that the lambda near the end can pass it by reference to push_back without
    // capturing it.
    static constexpr int Count = 600;
    std::vector<int> order;
    std::vector<Tween> handles;
    for (int i = 0; i < Count; ++i)
        handles.push_back(Tweens::Float(0.0f, 1.0f, 100.0f, [](float) {})
                              .SetEase(Ease::Linear)
                              .OnStep([&order, i] { order.push_back(i); }));
    // A sequence made after them, with its child among the tweens of the same update.
    float child = 0.0f;
    Sequence sequence = Tweens::Sequence();
    sequence.Append(
        Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { child = v; }).SetEase(Ease::Linear));
    tweens.Advance(TweenUpdate::GameTime, 0.1f);

    // Four in five end: far more than the survivors, so the rest are packed together.
    std::vector<int> expected;
    // Multiples of 5 survive, 120 of the 600. Two of them, 5 and 10, are left out of the expected
    // order because they are killed and paused below, leaving 118.
    for (int i = 0; i < Count; ++i) {
        if (i % 5 != 0)
            handles[static_cast<std::size_t>(i)].Kill();
        else if (i != 5 && i != 10)
            expected.push_back(i);
    }
    // The old handles still reach the same tweens wherever their records now lie.
    handles[5].Kill();
    handles[10].Pause();
    order.clear();
    tweens.Advance(TweenUpdate::GameTime, 0.1f);
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(handles[5].IsActive());
    EXPECT_TRUE(handles[10].IsActive());
    // Handle 0 has had both updates; handle 10 was paused after the first, so it stays at 0.1 s.
    // Reading the right times also shows that each handle still finds its own record.
    EXPECT_NEAR(handles[0].Elapsed(), 0.2f, 1e-5f);
    EXPECT_NEAR(handles[10].Elapsed(), 0.1f, 1e-5f);
    EXPECT_NEAR(child, 0.2f, 1e-5f) << "the sequence still drives its child";
    // The three beyond the expected order are the paused tween 10, the sequence and the sequence's
    // child.
    EXPECT_EQ(tweens.ActiveCount(), expected.size() + 3);

    // Tweens made now go after all of them.
    Tweens::Float(0.0f, 1.0f, 100.0f, [](float) {}).OnStep([&order] { order.push_back(Count); });
    order.clear();
    tweens.Advance(TweenUpdate::GameTime, 0.1f);
    expected.push_back(Count);
    EXPECT_EQ(order, expected);
}

// Records hold their values in one of several layouts, by kind; each must come through the
// moves of a lane being closed up and of a change of update kind intact.
TEST_F(FloatTweenTest, EveryKindOfValueStillReachesItsTargetAfterItsRecordMoves) {
    TweenManager& tweens = runtime.Tweens();
    std::vector<Tween> fillers;
    // Fillers go both before and after the tweens under test, so when the fillers are killed the
    // survivors have gaps ahead of them to move into.
    for (int i = 0; i < 300; ++i)
        fillers.push_back(Tweens::Float(0.0f, 1.0f, 100.0f, [](float) {}));
    float custom = 0.0f;
    // This local hides the fixture's flag of the same name; here it is a float the tween writes
    // directly.
    float inPlace = 0.0f;
    Vector3 vector;
    Transform& transform = CreateObject("Mover")->GetTransform();
    const Tween survivors[] = {
        Tweens::To([&] { return custom; }, [&](float v) { custom = v; }, 2.0f, 1.0f),
        Tweens::To(inPlace, 4.0f, 1.0f),
        Tweens::To([&] { return vector; }, [&](Vector3 v) { vector = v; },
                   Vector3{0.0f, 6.0f, 0.0f}, 1.0f),
        Tweens::MoveX(transform, 8.0f, 1.0f),
    };
    for (int i = 0; i < 300; ++i)
        fillers.push_back(Tweens::Float(0.0f, 1.0f, 100.0f, [](float) {}));
    // Iterating by value copies the handle, not the tween, so the setting still reaches the one
    // tween each handle names.
    for (Tween survivor : survivors)
        survivor.SetEase(Ease::Linear);
    tweens.Advance(TweenUpdate::GameTime, 0.25f);
    for (Tween& filler : fillers)
        filler.Kill(); // enough ended records that the lane is closed up
    tweens.Advance(TweenUpdate::GameTime, 0.25f);
    // Switching clocks mid-play must keep the progress made so far: 0.5 s on game time, then 0.25
    // s on real time.
    for (Tween survivor : survivors)
        survivor.SetUpdate(TweenUpdate::RealTime);
    tweens.Advance(TweenUpdate::RealTime, 0.25f);

    // All four are at 0.75 of a linear second: 2 * 0.75 = 1.5, 4 * 0.75 = 3, 6 * 0.75 = 4.5 and 8
    // * 0.75 = 6.
    EXPECT_FLOAT_EQ(custom, 1.5f);
    EXPECT_FLOAT_EQ(inPlace, 3.0f);
    EXPECT_FLOAT_EQ(vector.y, 4.5f);
    EXPECT_FLOAT_EQ(transform.Position().x, 6.0f);
    tweens.Advance(TweenUpdate::RealTime, 0.25f);
    EXPECT_EQ(custom, 2.0f);
    EXPECT_EQ(inPlace, 4.0f);
    EXPECT_EQ(vector.y, 6.0f);
    EXPECT_EQ(transform.Position().x, 8.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(FloatTweenTest, CallbacksMayMakeAndEndTweensMidUpdate) {
    float made = 0.0f;
    float victim = 0.0f;
    int victimKills = 0;
    int madeCompletes = 0;
    Tween madeTween;

    // The first tween ends a later one from its OnStep and makes a new one when it completes.
    Tween victimTween;
    // Made before the victim so that its turn comes first in the update. OnStep runs again in the
    // second frame, when the victim is already gone, and that second Kill must not raise
    // victimKills.
    TweenValueTo(1.0f, 0.2f).OnStep([&] { victimTween.Kill(); }).OnComplete([&] {
        madeTween = Tweens::Float(0.0f, 2.0f, 0.2f, [&](float v) { made = v; })
                        .SetEase(Ease::Linear)
                        .OnComplete([&] { ++madeCompletes; });
    });
    // Assigned before the first Step, so the callback above, which captured the handle by
    // reference, sees the real tween.
    victimTween = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { victim = v; }).OnKill([&] {
        ++victimKills;
    });

    runtime.Step(0.1f);
    EXPECT_EQ(victim, 0.0f) << "ended before its turn in the same update";
    EXPECT_EQ(victimKills, 1);
    runtime.Step(0.1f);
    ASSERT_TRUE(madeTween.IsActive());
    EXPECT_EQ(made, 0.0f) << "made during the update, so it first moves in the next one";
    runtime.Step(0.1f);
    // One 0.1 s frame of a 0.2 s linear tween to 2 is halfway, 1.
    EXPECT_FLOAT_EQ(made, 1.0f);
    runtime.Step(0.1f);
    EXPECT_EQ(made, 2.0f);
    EXPECT_EQ(madeCompletes, 1);
    EXPECT_EQ(victimKills, 1);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(FloatTweenTest, ATweenEndingItselfFromItsOwnCallbacksEndsOnce) {
    int steps = 0;
    int completes = 0;
    int kills = 0;
    // Whether the handle reads active in each callback: only while the tween still runs.
    std::vector<bool> active;
    Tween self;
    // The callbacks read self by reference and run only from Step, by which time the assignment
    // has finished.
    self = TweenValueTo(5.0f, 1.0f)
               .OnStep([&] {
                   ++steps;
                   active.push_back(self.IsActive());
                   // Ends the tween from inside its own step: the value jumps to 5 although only
                   // 0.1 s has played, and OnComplete and OnKill follow. The calls they make in
                   // turn find it already ended, so each callback runs once.
                   self.Complete();
               })
               .OnComplete([&] {
                   ++completes;
                   active.push_back(self.IsActive());
                   self.Kill();
                   self.Complete();
               })
               .OnKill([&] {
                   ++kills;
                   active.push_back(self.IsActive());
                   self.Kill(true);
               });
    runtime.Step(0.1f);
    runtime.Step(0.1f);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(active, (std::vector<bool>{true, false, false}));
}

TEST_F(FloatTweenTest, ACallbackMayReplaceItselfWhileItRuns) {
    std::vector<int> calls;
    Tween tween = TweenValueTo(1.0f, 1.0f);
    tween.OnStep([&] {
        calls.push_back(1);
        // The new callback takes over from the next step. It does not also run in the frame that
        // installs it, which is why the record holds a single 1 followed by two 2s.
        tween.OnStep([&] { calls.push_back(2); });
    });
    Frames(3, 0.1f);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
}

TEST_F(FloatTweenTest, VectorsAndColoursTweenComponentByComponent) {
    Vector2 size{0.0f, 10.0f};
    Vector3 offset{1.0f, 1.0f, 1.0f};
    Color tint = Color::White();
    Tweens::To([&] { return size; }, [&](Vector2 v) { size = v; }, Vector2{4.0f, 6.0f}, 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return offset; }, [&](Vector3 v) { offset = v; }, Vector3{3.0f, -1.0f, 5.0f},
               1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return tint; }, [&](Color c) { tint = c; }, Color::Clear(), 1.0f)
        .SetEase(Ease::Linear);
    runtime.Step(0.25f);
    // A quarter of the way, each component moves by its own difference: 0 to 4 gives 1 while 10 to
    // 6 gives 9. The colour's alpha is eased like the other three channels.
    EXPECT_TRUE(Vector2::ApproxEqual(size, {1.0f, 9.0f}));
    EXPECT_TRUE(Vector3::ApproxEqual(offset, {1.5f, 0.5f, 2.0f}));
    EXPECT_TRUE(Color::ApproxEqual(tint, {0.75f, 0.75f, 0.75f, 0.75f}));
    Frames(3, 0.25f);
    EXPECT_EQ(size, (Vector2{4.0f, 6.0f}));
    EXPECT_EQ(offset, (Vector3{3.0f, -1.0f, 5.0f}));
    EXPECT_EQ(tint, Color::Clear());
}

// The exception must stop at the tween that threw: it is logged as an error and that tween is
// ended with its OnKill run, while the one made after it still advances in the same frame.
TEST_F(FloatTweenTest, AThrowingSetterEndsOnlyItsOwnTween) {
    LogCapture log;
    int kills = 0;
    Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {
        throw std::runtime_error("label is gone");
    }).OnKill([&] { ++kills; });
    TweenValueTo(1.0f, 1.0f).SetEase(Ease::Linear);
    runtime.Step(0.25f);
    EXPECT_TRUE(log.Contains("label is gone", LogLevel::Error));
    EXPECT_EQ(kills, 1);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 1u);
}

TEST_F(FloatTweenTest, RefusesBadArgumentsWithAClearMessage) {
    LogCapture log;
    // With no getter the call returns a handle that is already inactive instead of throwing.
    EXPECT_FALSE(Tweens::To(
                     nullptr, [](float) {}, 1.0f, 1.0f)
                     .IsActive());
    EXPECT_TRUE(log.Contains("getter and a setter", LogLevel::Error));
    // A negative duration is reported but the tween is still made, and it finishes on its target
    // in the next update.
    Tween negative = TweenValueTo(2.0f, -1.0f);
    EXPECT_TRUE(log.Contains("duration must be 0 seconds or more", LogLevel::Error));
    runtime.Step(0.1f);
    EXPECT_EQ(value, 2.0f) << "a bad duration counts as 0: the tween ends at once";
    EXPECT_FALSE(negative.IsActive());
}

TEST_F(FloatTweenTest, KillAllEndsEveryTweenAndCountsThem) {
    for (int i = 0; i < 3; ++i)
        TweenValueTo(1.0f, 1.0f);
    Sequence sequence = Tweens::Sequence();
    sequence.Append(TweenValueTo(1.0f, 1.0f)).Append(TweenValueTo(2.0f, 1.0f));
    // Three loose tweens, the sequence and its two children: a sequence counts as one of its own
    // besides what it holds.
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 6u);
    EXPECT_EQ(Tweens::KillAll(), 6);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
    runtime.Step(0.1f);
    // KillAll ends without completing, so the targets 1 and 2 are never written and the value
    // keeps its starting 0.
    EXPECT_EQ(value, 0.0f);
}

} // namespace
} // namespace engine
