/*
 * Runs the tweens that act on a scene object's transform and checks where it stands after a known
 * number of frames. The first part covers motion: moves, turns, scales, jumps and punches, mostly
 * with linear easing so that expected values follow by simple proportion. The second part covers
 * lifetime: a tween is linked to an object, and destroying or deactivating that object, or a
 * parent, ends the tween without completing it. Link counts and kill counters show that each
 * ending happens once and releases its link.
 */
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/detail/ObjectLinks.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tweens/TweenManager.h"
#include "engine/tweens/Tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    // Returns an AssertionResult rather than a bool so that a failure prints both values and the
    // tolerance.
    if (Vector3::ApproxEqual(actual, expected, eps))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << eps << " of " << expected;
}

::testing::AssertionResult Near(Quaternion actual, Quaternion expected, float eps = 1e-4f) {
    if (Quaternion::ApproxEqual(actual, expected, eps))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << actual << " is not within " << eps << " of " << expected;
}

// Gives each test a fresh runtime with one object, Archer, whose transform most of the tweens act
// on.
class TransformTweenTest : public ::testing::Test {
protected:
    void Frames(int count, float delta) {
        for (int i = 0; i < count; ++i)
            runtime.Step(delta);
    }

    // Members are initialised from top to bottom: the runtime must exist before CreateObject is
    // called, and archer before its transform is taken.
    Runtime runtime;
    SceneObject* archer = CreateObject("Archer");
    Transform& transform = archer->GetTransform();
};

TEST_F(TransformTweenTest, MoveWorksInWorldSpaceAndMoveLocalInTheParentsSpace) {
    SceneObject* platform = CreateObject("Platform");
    platform->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    SceneObject* rider = CreateObject("Rider", &platform->GetTransform());
    // The target is in world space: from x = 10 to 12, a quarter of the way is 10.5. Under a
    // platform at 10 the end reads as 2 locally.
    Tweens::Move(rider->GetTransform(), {12.0f, 4.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocal(transform, {2.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    // Parented after the tween was made, keeping the local position. The tween still runs from 0
    // to 2 locally, which ends at 12 in the world.
    transform.SetParent(&platform->GetTransform(), false);
    runtime.Step(0.25f);
    EXPECT_TRUE(Near(rider->GetTransform().Position(), {10.5f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(transform.LocalPosition(), {0.5f, 0.0f, 0.0f}));
    Frames(3, 0.25f);
    EXPECT_TRUE(Near(rider->GetTransform().LocalPosition(), {2.0f, 4.0f, 0.0f}));
    EXPECT_TRUE(Near(transform.Position(), {12.0f, 0.0f, 0.0f}));
}

TEST_F(TransformTweenTest, SingleAxisMoveLeavesTheOtherAxesToOthers) {
    Tweens::MoveX(transform, 8.0f, 1.0f).SetEase(Ease::Linear);
    for (int frame = 1; frame <= 4; ++frame) {
        // Reads the position anew each frame and lifts only y. A tween that wrote back a whole
        // remembered position would undo the lift; instead frame n ends at x = 2n, y = n.
        Vector3 position = transform.Position();
        position.y += 1.0f; // something else lifts the archer each frame
        transform.SetPosition(position);
        runtime.Step(0.25f);
        EXPECT_TRUE(Near(transform.Position(), {2.0f * frame, 1.0f * frame, 0.0f}));
    }
}

TEST_F(TransformTweenTest, RotateTurnsAlongTheShorterArc) {
    Tweens::Rotate(transform, Quaternion::Euler(0.0f, 90.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
    // Half of the time gives half of the angle, 45 of 90 degrees.
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.Rotation(), Quaternion::Euler(0.0f, 45.0f, 0.0f)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.Rotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f), 1e-6f));
}

TEST_F(TransformTweenTest, EulerTweensTakeTheShortWayRoundOnEachAxis) {
    // The bow sways from -30 to +30 degrees of roll: through 0, not the long way via 180.
    transform.SetLocalEulerAngles({0.0f, 90.0f, -30.0f});
    // The way through 0 is 60 degrees long, so a quarter of it ends at -15. If the start reads
    // back as 330, plain interpolation to 30 would pass through 180 instead.
    Tweens::RotateLocalEuler(transform, {0.0f, 90.0f, 30.0f}, 1.0f).SetEase(Ease::Linear);
    runtime.Step(0.25f);
    EXPECT_TRUE(Near(transform.LocalRotation(), Quaternion::Euler(0.0f, 90.0f, -15.0f)));
    runtime.Step(0.25f);
    EXPECT_TRUE(Near(transform.LocalRotation(), Quaternion::Euler(0.0f, 90.0f, 0.0f)));
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.LocalRotation(), Quaternion::Euler(0.0f, 90.0f, 30.0f)));
}

// Euler tweens in one update, some turning about the roll alone and some about every axis,
// interleaved: each write is exactly the rotation of its own angles, whatever the tween
// before it wrote.
TEST_F(TransformTweenTest, InterleavedEulerTweensEachWriteExactlyTheirOwnAngles) {
    // One tween to run: the angles it starts from, those it is told to reach, and whether it turns
    // in local or world space.
    struct Turn {
        Vector3 start;
        Vector3 end;
        bool local;
    };
    // Equal turns, turns about one axis and turns about several follow each other, so a result
    // carried over from the tween before would show up in the next row.
    const Turn turns[] = {
        {{0, 90, -30}, {0, 90, 30}, true},  {{0, 90, -30}, {0, 90, 30}, true},
        {{10, 20, 0}, {10, 20, 90}, true},  {{10, 20, 0}, {40, 20, 90}, true},
        {{0, 90, -30}, {0, 90, 30}, false}, {{5, 0, 0}, {5, 45, 0}, false},
    };
    std::vector<Transform*> turned;
    std::vector<Vector3> from;
    std::vector<Vector3> to;
    for (const Turn& turn : turns) {
        Transform& t = CreateObject("Turned")->GetTransform();
        // Set locally even for the world tweens: these objects have no parent, so both spaces
        // agree.
        t.SetLocalEulerAngles(turn.start);
        // As the tween reads its start: the angles the rotation gives back, each ending the
        // short way round from there.
        const Vector3 begin = t.LocalEulerAngles();
        from.push_back(begin);
        // The end is the start plus the shortest difference, not the requested angle itself. A
        // start read as 330 with a target of 30 gives 330 + 60 = 390, and a quarter of the way is
        // 345, the same as -15.
        to.push_back({begin.x + math::DeltaAngle(begin.x, turn.end.x),
                      begin.y + math::DeltaAngle(begin.y, turn.end.y),
                      begin.z + math::DeltaAngle(begin.z, turn.end.z)});
        (turn.local ? Tweens::RotateLocalEuler(t, turn.end, 1.0f)
                    : Tweens::RotateEuler(t, turn.end, 1.0f))
            .SetEase(Ease::Linear);
        turned.push_back(&t);
    }
    // s is the progress after each frame of 0.25 s. These fractions are exact as floats.
    for (float s : {0.25f, 0.5f, 0.75f}) {
        runtime.Step(0.25f);
        for (std::size_t i = 0; i < turned.size(); ++i) {
            // Number by number, as the tween interpolates.
            const Vector3 angles{from[i].x + (to[i].x - from[i].x) * s,
                                 from[i].y + (to[i].y - from[i].y) * s,
                                 from[i].z + (to[i].z - from[i].z) * s};
            const Quaternion expected = Quaternion::Euler(angles).Normalized();
            // Reads the rotation back in the space the tween wrote it.
            const Quaternion written =
                turns[i].local ? turned[i]->LocalRotation() : turned[i]->Rotation();
            // Equality without tolerance needs the same operations in the same order as the
            // tween's. Writing the interpolation above as from * (1 - s) + to * s could round
            // differently and fail.
            EXPECT_EQ(written, expected) << "tween " << i << " at " << s;
        }
    }
}

TEST_F(TransformTweenTest, ScaleTweensEveryAxisOrOneValueForAll) {
    // The form with one number scales the three axes alike: from 1 to 3, halfway is 2.
    Tweens::Scale(transform, 3.0f, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.LocalScale(), {2.0f, 2.0f, 2.0f}));
    // The first tween has half a second left and would go on writing the same scale as the next
    // one.
    Tweens::Kill(transform);
    Tweens::Scale(transform, {1.0f, 4.0f, 2.0f}, 0.2f);
    // The frame is longer than the 0.2 s tween, which must stop exactly on its end and not run
    // past it.
    runtime.Step(0.25f);
    EXPECT_EQ(transform.LocalScale(), (Vector3{1.0f, 4.0f, 2.0f}));
}

// The arc an arrow or a hopping enemy follows, written out from the game's design.
Vector3 ExpectedJump(Vector3 from, Vector3 to, float height, float s) {
    // A parabola that is 0 at both ends and reaches height at s = 0.5, where 4 * 0.5 * 0.5 = 1.
    const float hop = height * 4.0f * s * (1.0f - s);
    // The height difference is covered quickly at first: three quarters of it by half time. From y
    // = 2 to 4 with height 3 that gives 2 + 3 + 1.5 = 6.5 at s = 0.5.
    const float rise = (to.y - from.y) * (1.0f - (1.0f - s) * (1.0f - s));
    return {from.x + (to.x - from.x) * s, from.y + hop + rise, from.z + (to.z - from.z) * s};
}

TEST_F(TransformTweenTest, JumpFollowsTheHopFormulaAndLandsOnTheEnd) {
    const Vector3 start{1.0f, 2.0f, 3.0f};
    const Vector3 end{5.0f, 4.0f, -1.0f};
    transform.SetPosition(start);
    Tweens::Jump(transform, end, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
    // Stops after frame 7. The eighth frame is the landing, which is compared exactly below rather
    // than within a tolerance.
    for (int frame = 1; frame < 8; ++frame) {
        runtime.Step(0.125f);
        const float s = 0.125f * frame;
        EXPECT_TRUE(Near(transform.Position(), ExpectedJump(start, end, 3.0f, s))) << "s = " << s;
    }
    runtime.Step(0.125f);
    EXPECT_EQ(transform.Position(), end);
}

TEST_F(TransformTweenTest, JumpBetweenLevelPointsPeaksAtItsPowerAtHalfTime) {
    transform.SetPosition({0.0f, 1.0f, 0.0f});
    Tweens::Jump(transform, {6.0f, 1.0f, 0.0f}, 4.0f, 1, 2.0f).SetEase(Ease::Linear);
    float highest = 0.0f;
    // Four frames make 1 s, half of the jump's 2 s. The top is 1 + 4 = 5, and the highest point
    // seen so far must be that one.
    for (int frame = 0; frame < 4; ++frame) {
        runtime.Step(0.25f);
        highest = std::max(highest, transform.Position().y);
    }
    EXPECT_TRUE(Near(transform.Position(), {3.0f, 5.0f, 0.0f}));
    EXPECT_FLOAT_EQ(highest, 5.0f);
}

TEST_F(TransformTweenTest, SeveralJumpsRepeatTheHopOverEqualParts) {
    transform.SetPosition({0.0f, 0.0f, 0.0f});
    // Two hops share 8 units and 1 s, so each covers 4 units in 0.5 s. Frames of 0.25 s land on a
    // top and on the ground in turn.
    Tweens::Jump(transform, {8.0f, 0.0f, 0.0f}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    const Vector3 expected[] = {
        {2.0f, 2.0f, 0.0f}, // top of the first hop
        {4.0f, 0.0f, 0.0f}, // down between the hops
        {6.0f, 2.0f, 0.0f}, // top of the second
        {8.0f, 0.0f, 0.0f},
    };
    for (const Vector3& point : expected) {
        runtime.Step(0.25f);
        EXPECT_TRUE(Near(transform.Position(), point));
    }
}

TEST_F(TransformTweenTest, JumpLocalHopsInTheParentsSpace) {
    SceneObject* tower = CreateObject("Tower");
    tower->GetTransform().SetPosition({10.0f, 5.0f, 0.0f});
    // The scale of 2 affects the hop as well: the local point (2, 1) lies at 10 + 2 * 2 = 14 and 5
    // + 2 * 1 = 7 in the world.
    tower->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    transform.SetParent(&tower->GetTransform(), false);
    Tweens::JumpLocal(transform, {4.0f, 0.0f, 0.0f}, 1.0f, 1, 1.0f).SetEase(Ease::Linear);
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.LocalPosition(), {2.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(Near(transform.Position(), {14.0f, 7.0f, 0.0f}));
    Frames(2, 0.25f);
    EXPECT_EQ(transform.LocalPosition(), (Vector3{4.0f, 0.0f, 0.0f}));
}

// What a punch did over its run. The limits start far beyond any offset used here, so the first
// frame replaces both.
struct PunchRange {
    float lowest = 1e9f;
    float highest = -1e9f;
    int outwardPeaks = 0;
};

// Runs frames of 0.01 s until the punch ends, tracking the y offset from `start`.
PunchRange WatchPunch(Runtime& runtime, const Tween& tween, const Transform& transform,
                      float start) {
    PunchRange range;
    // The two offsets before the current one. Both start at 0 because the object is at rest.
    float before = 0.0f;
    float previous = 0.0f;
    // The frame limit, 10 s in all, ends the loop if the punch never does.
    for (int frame = 0; frame < 1000 && tween.IsActive(); ++frame) {
        runtime.Step(0.01f);
        const float offset = transform.LocalPosition().y - start;
        range.lowest = std::min(range.lowest, offset);
        range.highest = std::max(range.highest, offset);
        // Counts a top one frame late, once the value stops rising: 1.0, 1.8, 1.5 counts when 1.5
        // arrives. Being strict on the rising side and not on the falling one counts a flat top
        // once, and swings below the start are ignored.
        if (previous > 0.0f && previous > before && previous >= offset)
            ++range.outwardPeaks;
        before = previous;
        previous = offset;
    }
    return range;
}

TEST_F(TransformTweenTest, PunchSwingsOutAndBackAndSettlesExactlyOnItsStart) {
    const Vector3 start{1.0f, 2.0f, 3.0f};
    transform.SetLocalPosition(start);
    Tween punch =
        Tweens::PunchPosition(transform, {0.0f, 2.0f, 0.0f}, 1.0f, 10, 1.0f).SetEase(Ease::Linear);
    const PunchRange range = WatchPunch(runtime, punch, transform, start.y);
    // Exact, so repeated punches cannot make an object drift.
    EXPECT_EQ(transform.LocalPosition(), start);
    EXPECT_LE(range.highest, 2.0f + 1e-4f);
    EXPECT_GT(range.highest, 1.9f) << "the first swing reaches about the full punch";
    EXPECT_LT(range.lowest, -1.0f) << "with elasticity 1 it swings well back past the start";
    EXPECT_GE(range.outwardPeaks, 4) << "about 10 swings a second, half of them outward";
    EXPECT_LE(range.outwardPeaks, 6);
}

TEST_F(TransformTweenTest, PunchWithoutElasticityNeverPassesItsStart) {
    transform.SetLocalPosition({0.0f, 5.0f, 0.0f});
    // The last argument is the elasticity: at 0 the swings come back to the start but do not go
    // beyond it, so the lowest offset may not be negative.
    Tween punch =
        Tweens::PunchPosition(transform, {0.0f, 1.0f, 0.0f}, 0.5f, 10, 0.0f).SetEase(Ease::Linear);
    const PunchRange range = WatchPunch(runtime, punch, transform, 5.0f);
    EXPECT_GE(range.lowest, 0.0f);
    EXPECT_GT(range.highest, 0.9f);
    EXPECT_EQ(transform.LocalPosition().y, 5.0f);
}

TEST_F(TransformTweenTest, PunchCompletedEarlyIsBackAtItsStart) {
    transform.SetLocalPosition({1.0f, 1.0f, 1.0f});
    transform.SetLocalScale({2.0f, 2.0f, 2.0f});
    transform.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
    const Quaternion rotation = transform.LocalRotation();
    // The three punches run together on one object. Each writes a different property, so they do
    // not disturb one another.
    Tween position = Tweens::PunchPosition(transform, {1.0f, 0.0f, 0.0f}, 1.0f);
    Tween scale = Tweens::PunchScale(transform, {0.5f, 0.5f, 0.5f}, 1.0f);
    Tween turn = Tweens::PunchRotation(transform, {0.0f, 0.0f, 20.0f}, 1.0f);
    Frames(3, 0.01f);
    // Makes sure the punches have moved something; otherwise being back at the start would prove
    // nothing. ASSERT ends the test here if they have not.
    ASSERT_NE(transform.LocalPosition(), (Vector3{1.0f, 1.0f, 1.0f}));
    ASSERT_FALSE(Near(transform.LocalRotation(), rotation));
    position.Complete();
    scale.Complete();
    turn.Complete();
    EXPECT_EQ(transform.LocalPosition(), (Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(transform.LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_TRUE(Near(transform.LocalRotation(), rotation, 1e-6f));
}

TEST_F(TransformTweenTest, ATweenWhoseObjectIsDestroyedEndsWithoutTouchingIt) {
    int completes = 0;
    int kills = 0;
    Tween move = Tweens::Move(transform, {5.0f, 0.0f, 0.0f}, 1.0f)
                     .OnComplete([&] { ++completes; })
                     .OnKill([&] { ++kills; });
    // The tween linked itself to the object of its transform; no SetLink was needed.
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 1u);
    runtime.Step(0.25f);
    Destroy(archer); // gone at the end of this frame, while the tween still runs
    runtime.Step(0.25f);
    // The tween is ended by the object's end, which counts as a kill and not as a completion.
    EXPECT_FALSE(move.IsActive());
    Frames(2, 0.25f);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(runtime.Tweens().ActiveCount(), 0u);
}

TEST_F(TransformTweenTest, ATweenLinkedElsewhereStillChecksItsTransformBeforeWriting) {
    SceneObject* panel = CreateObject("Panel");
    int completes = 0;
    int kills = 0;
    // SetLink replaces the link to archer that Move made by itself, so only panel's count is 1.
    Tween move = Tweens::Move(transform, {5.0f, 0.0f, 0.0f}, 1.0f)
                     .SetLink(*panel)
                     .OnComplete([&] { ++completes; })
                     .OnKill([&] { ++kills; });
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 0u);
    EXPECT_EQ(runtime.Links().LinkCount(*panel), 1u);
    runtime.Step(0.25f);
    // With no link left to archer, its destruction does not reach the tween that way. The tween
    // has to find its target gone on the next step, before it writes, and then release the link to
    // panel.
    DestroyNow(archer);
    runtime.Step(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(runtime.Links().LinkCount(*panel), 0u);
}

TEST_F(TransformTweenTest, LinkKindDecidesWhetherDeactivatingAParentEndsTheTween) {
    for (const TweenLink link : {TweenLink::EndOnDestroy, TweenLink::EndOnDisableOrDestroy}) {
        const bool endsOnDisable = link == TweenLink::EndOnDisableOrDestroy;
        SCOPED_TRACE(endsOnDisable ? "EndOnDisableOrDestroy" : "EndOnDestroy");
        SceneObject* panel = CreateObject("Panel");
        // The link will be to the child while the parent is switched off, so the test also shows
        // that the state is passed down.
        SceneObject* label = CreateObject("Label", &panel->GetTransform());
        float alpha = 0.0f;
        int kills = 0;
        Tween fade = Tweens::Float(0.0f, 1.0f, 1.0f, [&](float v) { alpha = v; })
                         .SetEase(Ease::Linear)
                         .SetLink(*label, link)
                         .OnKill([&] { ++kills; });
        runtime.Step(0.25f);
        panel->SetActive(false);
        EXPECT_EQ(fade.IsActive(), !endsOnDisable);
        EXPECT_EQ(kills, endsOnDisable ? 1 : 0);
        EXPECT_EQ(runtime.Links().LinkCount(*label), endsOnDisable ? 0u : 1u);
        runtime.Step(0.25f);
        // The ended tween keeps its value from the first frame, 0.25; the other plays on to 0.5
        // although its object is inactive.
        EXPECT_FLOAT_EQ(alpha, endsOnDisable ? 0.25f : 0.5f);
        // Destroys label along with its parent. One tween ends only now and the other has long
        // ended, so both have exactly one kill.
        DestroyNow(panel);
        EXPECT_FALSE(fade.IsActive());
        EXPECT_EQ(kills, 1);
    }
}

TEST_F(TransformTweenTest, ALinkToAnInactiveObjectEndsAtTheNextUpdate) {
    // Switched off before the link is made, so no later change of state can end the tween. The
    // next update has to look at the object itself.
    archer->SetActive(false);
    int kills = 0;
    Tween fade = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {})
                     .SetLink(*archer, TweenLink::EndOnDisableOrDestroy)
                     .OnKill([&] { ++kills; });
    runtime.Step(0.1f);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 0u);
}

TEST_F(TransformTweenTest, AStartedTweenRetiedToItsOwnInactiveObjectEndsAtTheNextUpdate) {
    archer->SetActive(false);
    int kills = 0;
    Tween move = Tweens::Move(transform, {5.0f, 0.0f, 0.0f}, 1.0f).OnKill([&] { ++kills; });
    runtime.Step(0.25f);
    ASSERT_TRUE(move.IsActive()) << "tied only against destruction, it plays on while inactive";
    const Vector3 before = transform.Position();
    // Already inactive, so no switch-off comes to end it: only the check on the next step.
    move.SetLink(*archer, TweenLink::EndOnDisableOrDestroy);
    runtime.Step(0.25f);
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(kills, 1);
    // The step that ends the tween writes nothing, so the position is still the one from before.
    EXPECT_EQ(transform.Position(), before);
}

TEST_F(TransformTweenTest, KillByObjectEndsOnlyItsTweensAndCanCompleteThem) {
    SceneObject* other = CreateObject("Other");
    Tweens::Move(transform, {4.0f, 0.0f, 0.0f}, 1.0f);
    Tweens::Scale(transform, 2.0f, 1.0f);
    Tween untouched = Tweens::Move(other->GetTransform(), {1.0f, 0.0f, 0.0f}, 1.0f);
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 2u);
    runtime.Step(0.25f);
    // Returns how many tweens were ended. The second argument sends them to their end values first
    // instead of leaving them where they were.
    EXPECT_EQ(Tweens::Kill(*archer, true), 2);
    EXPECT_EQ(transform.Position(), (Vector3{4.0f, 0.0f, 0.0f}));
    EXPECT_EQ(transform.LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 0u);
    EXPECT_TRUE(untouched.IsActive());
    // Nothing is left to end, so asking again through the transform gives 0.
    EXPECT_EQ(Tweens::Kill(transform), 0);
}

TEST_F(TransformTweenTest, DeactivationEndsOnlyTheTweensLinkedToThatObjectNow) {
    SceneObject* first = CreateObject("First");
    SceneObject* second = CreateObject("Second");
    // The second SetLink moves the tween to the other object and takes it off the first one's
    // count.
    Tween moved = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {})
                      .SetLink(*first, TweenLink::EndOnDisableOrDestroy)
                      .SetLink(*second, TweenLink::EndOnDisableOrDestroy);
    Tween stays = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {
                  }).SetLink(*archer, TweenLink::EndOnDisableOrDestroy);
    EXPECT_EQ(runtime.Links().LinkCount(*first), 0u);
    first->SetActive(false);
    EXPECT_TRUE(moved.IsActive()); // its old link does not count any more
    // A new object may take the destroyed one's handle slot; the old links must not match it.
    DestroyNow(first);
    SceneObject* reborn = CreateObject("Reborn");
    Tween fresh = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {
                  }).SetLink(*reborn, TweenLink::EndOnDisableOrDestroy);
    // Ends the tween linked to the new object and leaves alone the one that was once linked to
    // First.
    reborn->SetActive(false);
    EXPECT_FALSE(fresh.IsActive());
    EXPECT_TRUE(moved.IsActive());
    second->SetActive(false);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_TRUE(stays.IsActive());
    EXPECT_EQ(runtime.Links().LinkCount(*second), 0u);
    EXPECT_EQ(runtime.Links().LinkCount(*archer), 1u);
}

TEST_F(TransformTweenTest, StartsFromWhereTheTransformIsWhenItsDelayEnds) {
    // The start is read after the delay, at 0.5 s, when the scale is already 4. A quarter second
    // later it has gone a quarter of the way to 0, which is 3; a start read at creation would give
    // 0.75.
    Tweens::Scale(transform, 0.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    runtime.Step(0.25f);
    transform.SetLocalScale({4.0f, 4.0f, 4.0f});
    Frames(2, 0.25f);
    EXPECT_TRUE(Near(transform.LocalScale(), {3.0f, 3.0f, 3.0f}));
}

TEST_F(TransformTweenTest, SpeedBasedMoveTakesDistanceOverSpeed) {
    // With SetSpeedBased the 4 is a speed and not a duration: 6 units at 4 a second take 1.5 s,
    // and the first 0.25 s covers 1 unit.
    Tween move =
        Tweens::Move(transform, {0.0f, 0.0f, 6.0f}, 4.0f).SetSpeedBased().SetEase(Ease::Linear);
    // The duration is asked for after a step because it depends on the start position, which is
    // read when the tween begins.
    runtime.Step(0.25f);
    EXPECT_FLOAT_EQ(move.Duration(), 1.5f);
    EXPECT_TRUE(Near(transform.Position(), {0.0f, 0.0f, 1.0f}));
}

} // namespace
} // namespace engine
