/*
 * Drives a VertexAnimator through whole frames and checks its clock, the clips it reports and the
 * transforms it writes. The fixture builds a small figure, adds three clips to the animator on its
 * root, and lets time pass only through Run, which steps the runtime by a quarter second per
 * frame. Play, Restart and CrossFade just set state; the pose is written by the next frame, so
 * tests call Run before they look at a part. Expected poses are worked out by hand from the keys
 * of the clips. The last tests leave the runtime out and check which keys and events an
 * AnimationClip accepts, how it orders them and how it samples them.
 */
#include "engine/animation/VertexAnimator.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

// Poses go through interpolation and quaternion arithmetic, so they are compared with this slack.
// Clock values are compared with EXPECT_FLOAT_EQ, because they come from quarter-second steps that
// floats hold exactly.
constexpr float Tolerance = 1e-4f;

::testing::AssertionResult Near(Vector3 actual, Vector3 expected) {
    if (Vector3::ApproxEqual(actual, expected, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected;
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected) {
    if (Quaternion::ApproxEqual(actual, expected, Tolerance))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is " << Quaternion::Angle(actual, expected)
                                         << " degrees from " << expected;
}

// Turns about the x axis only, so two rotations in these tests differ by a single angle and blends
// can be worked out in plain degrees.
Quaternion Pitch(float degrees) {
    return Quaternion::Euler(degrees, 0, 0);
}

/// "walk" (1 s, looped): the body rises from 0 to 2 and the legs swing 0 -> 90 -> 0 degrees.
/// "die" (0.5 s, once): the body sinks from 0 to -1 and the head shrinks to nothing.
/// "idle" (1 s, looped, stepped): the arms jump between two heights.
AnimationClip Walk() {
    AnimationClip walk("walk", 1.0f, true);
    walk.AddPositionKey("body", 0.0f, {0, 0, 0});
    walk.AddPositionKey("body", 1.0f, {0, 2, 0});
    walk.AddRotationKey("legs", 0.0f, Pitch(0));
    // The swing needs this middle key: with only the equal keys at 0 and 1 the legs would not move
    // at all. Halfway to it, at 0.25 s, the pitch is 45 degrees, and on the way back it is 45
    // again at 0.75 s.
    walk.AddRotationKey("legs", 0.5f, Pitch(90));
    walk.AddRotationKey("legs", 1.0f, Pitch(0));
    return walk;
}

AnimationClip Die() {
    AnimationClip die("die", 0.5f, false);
    die.AddPositionKey("body", 0.0f, {0, 0, 0});
    die.AddPositionKey("body", 0.5f, {0, -1, 0});
    // Only "die" keys the head, and it does not key the legs. Tests use that gap to see what
    // happens to parts that just one of two clips moves.
    die.AddScaleKey("head", 0.0f, {1, 1, 1});
    die.AddScaleKey("head", 0.5f, {0, 0, 0});
    return die;
}

AnimationClip Idle() {
    AnimationClip idle("idle", 1.0f, true);
    idle.SetInterpolation("arms", AnimationClip::Interpolation::Stepped);
    idle.AddPositionKey("arms", 0.0f, {0, 1, 0});
    // No key stands at the end of the clip, so from 0.5 s until the loop wraps there is no next
    // key and the arms stay at height 3.
    idle.AddPositionKey("arms", 0.5f, {0, 3, 0});
    return idle;
}

/// A figure: Enemy > body > head, and Enemy > arms, Enemy > legs.
class VertexAnimatorTest : public ::testing::Test {
protected:
    // The constructor body runs after all member initialisers, so the animator already exists here
    // although it is declared further down.
    VertexAnimatorTest() {
        animator->AddClip(Walk());
        animator->AddClip(Die());
        animator->AddClip(Idle());
    }

    /// Frames of a quarter second: exact in binary, so clip times land on keys.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(0.25f);
    }

    // Members are initialised in the order they are declared. The runtime comes before the objects
    // its Step drives, and each parent comes before the children that take its transform, so this
    // order must be kept.
    Runtime runtime;
    SceneObject* enemy = CreateObject("Enemy");
    SceneObject* body = CreateObject("body", &enemy->GetTransform());
    SceneObject* head = CreateObject("head", &body->GetTransform());
    SceneObject* arms = CreateObject("arms", &enemy->GetTransform());
    SceneObject* legs = CreateObject("legs", &enemy->GetTransform());
    VertexAnimator* animator = enemy->AddComponent<VertexAnimator>();
    // These references point into body and legs. A test that destroys one of those objects must
    // not use its reference afterwards.
    Transform& bodyPart = body->GetTransform();
    Transform& legsPart = legs->GetTransform();
};

TEST_F(VertexAnimatorTest, PoseAtKeysAndBetweenThem) {
    struct Expected {
        float time;
        float bodyHeight;
        float legsPitch;
    };
    // Each row is one frame further into "walk". At 0.75 s the body is at 0.75 * 2 = 1.5 while the
    // legs are already halfway back from 90 to 0 degrees.
    const Expected frames[] = {{0.25f, 0.5f, 45}, {0.5f, 1.0f, 90}, {0.75f, 1.5f, 45}};
    animator->Play("walk");
    for (const Expected& expected : frames) {
        Run(1);
        SCOPED_TRACE(expected.time);
        EXPECT_FLOAT_EQ(animator->CurrentTime(), expected.time);
        EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, expected.bodyHeight, 0}));
        EXPECT_TRUE(Near(legsPart.LocalRotation(), Pitch(expected.legsPitch)));
    }
}

TEST_F(VertexAnimatorTest, NothingMovesUntilTheFirstFrameAfterPlay) {
    // A position that no key of "walk" holds, so a pose written by Play itself would show at once.
    bodyPart.SetLocalPosition({5, 5, 5});
    animator->Play("walk");
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {5, 5, 5}));
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_EQ(animator->CurrentClip(), "walk");
}

TEST_F(VertexAnimatorTest, SteppedTrackHoldsEachKeyUntilTheNext) {
    animator->Play("idle");
    Run(1); // 0.25 s: still the first key
    EXPECT_TRUE(Near(arms->GetTransform().LocalPosition(), {0, 1, 0}));
    Run(1); // 0.5 s: the second key
    EXPECT_TRUE(Near(arms->GetTransform().LocalPosition(), {0, 3, 0}));
    Run(1); // after the last key the pose holds it
    EXPECT_TRUE(Near(arms->GetTransform().LocalPosition(), {0, 3, 0}));
}

TEST_F(VertexAnimatorTest, LoopedClipWrapsAround) {
    animator->Play("walk");
    // Five frames make 1.25 s; taking off one lap of 1 s leaves 0.25 s, where the body is at 0.5
    // and the legs are at 45 degrees.
    Run(5); // 1.25 s into a 1 s loop
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, 0.5f, 0}));
    EXPECT_TRUE(Near(legsPart.LocalRotation(), Pitch(45)));
}

TEST_F(VertexAnimatorTest, ClipPlayedOnceHoldsItsLastPoseAndStops) {
    animator->Play("die");
    Run(3); // 0.75 s of a 0.5 s clip
    EXPECT_FALSE(animator->IsPlaying());
    // The clock is held at the clip's length instead of running on to 0.75, which is why the
    // normalized time is 0.5 / 0.5 = 1.
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.0f);
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, -1, 0}));
    EXPECT_TRUE(Near(head->GetTransform().LocalScale(), {0, 0, 0}));

    // A finished clip no longer writes, and playing it again does not start it over.
    bodyPart.SetLocalPosition({0, 7, 0});
    // "die" is still the current clip although it has finished, so Play leaves it alone. Starting
    // it over takes Restart.
    animator->Play("die");
    Run(2);
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, 7, 0}));
}

TEST_F(VertexAnimatorTest, PlayingTheCurrentClipAgainContinuesIt) {
    animator->Play("walk");
    Run(2);
    // Playing the current clip must not reset the clock: the next frame goes on from 0.5 to 0.75
    // s, where a restart would give 0.25 s.
    animator->Play("walk");
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.75f);
}

TEST_F(VertexAnimatorTest, RestartGoesBackToTheFirstFrame) {
    animator->Play("die");
    Run(3);
    // Without a name, Restart takes the current clip, and it revives one that has already
    // finished. The clock is back at 0 at once, but the pose follows with the next frame: 0.25 s
    // is halfway through "die", so the body is at -0.5.
    animator->Restart();
    EXPECT_TRUE(animator->IsPlaying());
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.0f);
    Run(1);
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, -0.5f, 0}));

    animator->Play("walk");
    Run(2);
    // With a name the clip starts over even when it is already the current one. The clock was at
    // 0.5 s, so without the reset the next frame would give 0.75 s and not 0.25 s.
    animator->Restart("walk");
    Run(1);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f);
}

TEST_F(VertexAnimatorTest, SpeedScalesTheClock) {
    struct Case {
        float speed;
        float timeAfterAQuarterSecond;
    };
    // Zero is a valid speed that freezes the clock; only a negative one is refused, as
    // BadSpeedIsRefused shows. At speed 2 a frame of 0.25 s moves the clip by 0.5 s.
    for (const Case& c : {Case{0.5f, 0.125f}, Case{1.0f, 0.25f}, Case{2.0f, 0.5f}, Case{0, 0}}) {
        SCOPED_TRACE(c.speed);
        animator->SetSpeed(c.speed);
        // Restart puts the clock back to 0 for each case, so no case adds to the time of the one
        // before.
        animator->Restart("walk");
        Run(1);
        EXPECT_FLOAT_EQ(animator->CurrentTime(), c.timeAfterAQuarterSecond);
    }
    // At speed 2 a 0.5 s clip is over in half the time.
    animator->SetSpeed(2);
    animator->Restart("die");
    Run(1);
    // One frame brings the clock exactly to the clip's end, 0.25 * 2 = 0.5 s, and reaching the end
    // already counts as finished.
    EXPECT_FALSE(animator->IsPlaying());
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, -1, 0}));
}

TEST_F(VertexAnimatorTest, ClockFollowsGameTimeNotRealTime) {
    animator->Play("walk");
    // The frame still lasts 0.25 s, but the game moves on by only half of it, 0.125 s. At scale 0
    // the four further frames add nothing.
    runtime.GetTime().SetTimeScale(0.5f);
    Run(1);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.125f);
    runtime.GetTime().SetTimeScale(0);
    Run(4);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.125f);
}

TEST_F(VertexAnimatorTest, RealTimeClockRunsWhileTheGameIsStopped) {
    animator->SetUseRealTime(true);
    animator->Play("walk");
    runtime.GetTime().SetTimeScale(0);
    Run(1);
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f);
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, 0.5f, 0}));
    animator->CrossFade("die", 0.5f);
    // Two frames are 0.5 s of real time. That completes the fade and also takes "die" to its end,
    // so the body is at -1 with nothing left of the walk's pose. On game time, stopped here, the
    // fade would never end.
    Run(2);
    EXPECT_FALSE(animator->IsCrossFading()) << "the blend counts real time too";
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, -1, 0}));
}

TEST_F(VertexAnimatorTest, CrossFadeBlendsFromTheCurrentPose) {
    animator->Play("walk");
    Run(2); // body at height 1, legs at 90 degrees
    // The fade starts from the pose the parts have now, and the walk does not run on beneath it.
    // If it did, the walk would have the body at 1.5 after the next frame and the blend would give
    // 0.5, not the 0.25 expected below.
    animator->CrossFade("die", 0.5f);
    EXPECT_TRUE(animator->IsCrossFading());
    EXPECT_EQ(animator->CurrentClip(), "die");

    Run(1); // die at 0.25 s puts the body at -0.5; halfway through the fade from 1
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, 0.25f, 0}));
    // "walk" never scales the head, so the fade starts from its own scale of 1. "die" at 0.25 s
    // gives 0.5, and halfway between the two is 0.75.
    EXPECT_TRUE(Near(head->GetTransform().LocalScale(), {0.75f, 0.75f, 0.75f}));
    // "die" does not key the legs: they keep the pose the walk left them in.
    EXPECT_TRUE(Near(legsPart.LocalRotation(), Pitch(90)));

    Run(1);
    EXPECT_FALSE(animator->IsCrossFading());
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, -1, 0}));
}

TEST_F(VertexAnimatorTest, CrossFadeBlendsRotationsAlongTheArc) {
    legsPart.SetLocalRotation(Pitch(90));
    AnimationClip kneel("kneel", 1.0f, false);
    kneel.AddRotationKey("legs", 0.0f, Pitch(0));
    animator->AddClip(std::move(kneel));
    animator->CrossFade("kneel", 1.0f);
    Run(1);
    // One frame is a quarter of the 1 s fade, so a quarter of the 90 degrees is gone: 90 - 22.5 =
    // 67.5. Blending the quaternion components and normalizing would give about 68.4 degrees.
    // Halfway through the fade both ways agree, so that point could not tell them apart.
    EXPECT_TRUE(Near(legsPart.LocalRotation(), Pitch(67.5f)));
}

TEST_F(VertexAnimatorTest, CrossFadeToTheCurrentClipContinuesIt) {
    animator->Play("walk");
    Run(1);
    // Fading to the clip that already plays behaves like Play on it: no blend begins and the clock
    // keeps its 0.25 s.
    animator->CrossFade("walk", 0.5f);
    EXPECT_FALSE(animator->IsCrossFading());
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f);
}

TEST_F(VertexAnimatorTest, UnknownClipIsReportedAndChangesNothing) {
    // Every way to name a clip has to fail alike, so the three calls share the checks in the loop
    // below.
    const std::vector<std::function<void()>> calls = {
        [&] { animator->Play("run"); },
        [&] { animator->Restart("run"); },
        [&] { animator->CrossFade("run", 0.2f); },
    };
    animator->Play("walk");
    Run(1);
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        // A new capture for each call, so an error logged by an earlier call cannot satisfy the
        // checks of a later one.
        LogCapture log;
        calls[i]();
        EXPECT_TRUE(log.Contains("'run'", LogLevel::Error));
        EXPECT_TRUE(log.Contains("'walk'", LogLevel::Error)) << "the message lists the clips";
        EXPECT_EQ(animator->CurrentClip(), "walk");
        EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.25f);
        EXPECT_TRUE(animator->IsPlaying());
    }
}

TEST_F(VertexAnimatorTest, BadSpeedIsRefused) {
    LogCapture log;
    animator->SetSpeed(-1);
    EXPECT_TRUE(log.HasErrors());
    // The refused value leaves the speed as it was, here the 1 that a new animator starts with.
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(VertexAnimatorTest, PartsAreFoundByNameAtAnyDepthOrByPath) {
    AnimationClip nod("nod", 1.0f, false);
    nod.AddPositionKey("head", 0.0f, {0, 4, 0});      // below "body"
    // Both tracks lead to the same head, and the value of the later one, with x = 1, is what
    // remains. The path starts below the object that carries the animator.
    nod.AddPositionKey("body/head", 0.0f, {1, 4, 0}); // the same part by path
    nod.AddPositionKey("legs", 0.0f, {0, -4, 0});
    animator->AddClip(std::move(nod));
    animator->Play("nod");
    LogCapture log;
    Run(1);
    EXPECT_FALSE(log.HasErrors());
    EXPECT_TRUE(Near(head->GetTransform().LocalPosition(), {1, 4, 0}));
    EXPECT_TRUE(Near(legsPart.LocalPosition(), {0, -4, 0}));
}

TEST_F(VertexAnimatorTest, MissingPartIsReportedOnceAndTheRestStillMove) {
    AnimationClip wag("wag", 1.0f, true);
    // The missing part has the first track, so the checks below also show that a failed lookup
    // does not end the pose for the tracks after it.
    wag.AddPositionKey("tail", 0.0f, {0, 0, 0});
    wag.AddPositionKey("body", 0.0f, {0, 0, 0});
    wag.AddPositionKey("body", 1.0f, {0, 4, 0});
    animator->AddClip(std::move(wag));
    animator->Play("wag");
    // The capture begins after Play, so the one error expected comes from the frames: parts are
    // looked up when the first pose is written. The two later frames must not report it again.
    LogCapture log;
    Run(3);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(log.Contains("'tail'", LogLevel::Error));
    // Three frames are 0.75 s, and 0.75 * 4 = 3.
    EXPECT_TRUE(Near(bodyPart.LocalPosition(), {0, 3, 0}));
}

TEST_F(VertexAnimatorTest, DestroyedPartIsSkipped) {
    LogCapture log;
    animator->Play("walk");
    Run(1);
    // Destroy takes effect at the end of a frame while DestroyNow acts at once, so the animator
    // meets a part that goes away in either manner.
    Destroy(legs);
    Run(1);
    DestroyNow(body); // takes the head with it
    Run(2);
    EXPECT_TRUE(animator->IsPlaying());
    // Four frames make exactly one lap, and the end of a looped clip counts as its start: the
    // clock shows 0, not 1.
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.0f);
    // A part of the same name added later is not picked up: parts are found once.
    SceneObject* newLegs = CreateObject("legs", &enemy->GetTransform());
    Run(2);
    // The clip is at 0.5 s now, where legs that were bound would stand at 90 degrees.
    EXPECT_TRUE(Near(newLegs->GetTransform().LocalRotation(), Quaternion::Identity()));
    EXPECT_FALSE(log.HasErrors());
    // Drops the earlier lookups, so the next frame finds the new legs at 0.75 s, where the pitch
    // is 45. It also searches for the body again and now reports it missing, which is why the
    // check for errors has to come before this call.
    animator->RebindParts();
    Run(1);
    EXPECT_TRUE(Near(newLegs->GetTransform().LocalRotation(), Pitch(45)));
    EXPECT_TRUE(log.Contains("'body'", LogLevel::Error)); // looked up again, and gone
}

TEST_F(VertexAnimatorTest, EventsFireAsPlaybackPassesThem) {
    AnimationClip walk = Walk();
    walk.AddEvent(0.0f, "start");
    walk.AddEvent(0.5f, "foot down");
    animator->AddClip(std::move(walk)); // replaces the plain walk
    std::vector<std::string> heard;
    // The handler holds a reference to the local list, so frames may run only while that list is
    // in scope.
    animator->SetEventHandler([&](const std::string& clip, const std::string& event) {
        heard.push_back(clip + ":" + event);
    });
    animator->Play("walk");
    Run(1);
    // The first frame covers 0 to 0.25 s with its start included, otherwise an event at time 0
    // would be missed when playback begins.
    EXPECT_EQ(heard, (std::vector<std::string>{"walk:start"}));
    Run(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"walk:start", "walk:foot down"}));
    heard.clear();
    // An event that lies exactly where a frame ends belongs to that frame. "foot down" at 0.5 was
    // heard in the frame before, so going on from 0.5 must not fire it a second time.
    Run(3); // 0.5 -> 1.25: over the lap, the start again
    EXPECT_EQ(heard, (std::vector<std::string>{"walk:start"}));
    heard.clear();
    animator->SetSpeed(10); // 0.25 -> 2.75 s of clip time in one frame: each lap is heard
    Run(1);
    // In unwrapped clip time the events lie at 0.5, 1, 1.5, 2 and 2.5, and they have to arrive in
    // that order.
    EXPECT_EQ(heard, (std::vector<std::string>{"walk:foot down", "walk:start", "walk:foot down",
                                               "walk:start", "walk:foot down"}));
}

TEST_F(VertexAnimatorTest, HandlerThatSwitchesClipsWins) {
    AnimationClip walk = Walk();
    walk.AddEvent(0.5f, "trip");
    walk.AddEvent(0.75f, "never heard");
    animator->AddClip(std::move(walk));
    std::vector<std::string> heard;
    animator->SetEventHandler([&](const std::string&, const std::string& event) {
        heard.push_back(event);
        animator->Play("die");
    });
    animator->Play("walk");
    Run(1);
    // The clock would go from 0.25 to 1.25 s, past 0.5 and 0.75. The handler changes the clip at
    // the first event, so the second, which belongs to the clip just left, must not be delivered.
    animator->SetSpeed(4); // one frame passes both events
    Run(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"trip"}));
    EXPECT_EQ(animator->CurrentClip(), "die");
    // The rest of the frame is not spent on the new clip: "die" waits at 0 for the next frame,
    // even at speed 4.
    EXPECT_FLOAT_EQ(animator->CurrentTime(), 0.0f);
}

TEST(AnimationClipTest, KeysStayInTimeOrderAndBadKeysAreRefused) {
    LogCapture log;
    AnimationClip clip("jump", 1.0f, false);
    clip.AddPositionKey("body", 1.0f, {0, 0, 0});
    clip.AddPositionKey("body", 0.0f, {0, 0, 0});
    clip.AddPositionKey("body", 0.5f, {0, 1, 0});
    clip.AddPositionKey("body", 0.5f, {0, 2, 0}); // replaces the key at the same time
    // Neither keys added out of order nor a second key at the same time is an error. A key exactly
    // at the clip's length, 1.0, is accepted too.
    EXPECT_FALSE(log.HasErrors());

    clip.AddPositionKey("body", 1.5f, {0, 9, 0});
    clip.AddPositionKey("body", -0.1f, {0, 9, 0});
    clip.AddPositionKey("body", 0.2f, {0, std::nanf(""), 0});
    clip.AddEvent(1.1f, "late");
    // One error for each refused call: a key past the end, one before the start, one with a value
    // that is not a number, and an event past the end.
    EXPECT_EQ(log.Errors().size(), 4u);
    EXPECT_TRUE(log.Contains("'jump'", LogLevel::Error));

    const AnimationClip::Track* track = clip.FindTrack("body");
    ASSERT_NE(track, nullptr);
    // Three keys remain from four accepted calls, because the second key at 0.5 took the place of
    // the first. This must be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(track->positions.size(), 3u);
    EXPECT_FLOAT_EQ(track->positions[0].time, 0.0f);
    EXPECT_FLOAT_EQ(track->positions[1].time, 0.5f);
    EXPECT_FLOAT_EQ(track->positions[2].time, 1.0f);
    EXPECT_TRUE(Near(*AnimationClip::Sample(*track, 0.5f).position, {0, 2, 0}));
    // A channel without keys gives no value rather than a default one, so a pose can leave that
    // side of a part untouched.
    EXPECT_FALSE(AnimationClip::Sample(*track, 0.5f).rotation.has_value());
    EXPECT_TRUE(clip.Events().empty());
}

TEST(AnimationClipTest, NegativeLengthIsTakenAsAStillPose) {
    LogCapture log;
    AnimationClip clip("pose", -2.0f, false);
    EXPECT_TRUE(log.HasErrors());
    // Only the length is replaced, by exactly 0; the clip can still be used after the error.
    EXPECT_EQ(clip.Length(), 0.0f);
}

} // namespace
} // namespace engine
