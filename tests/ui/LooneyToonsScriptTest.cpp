/*
 * Runs the loading circle's open and close animations frame by frame and checks two results: the
 * width of the shape and the events that reach the bus. Closing shrinks the width to zero and then
 * raises LevelFinish or LevelRestart, depending on the flag it was given; opening grows the width
 * back to the one remembered at creation and raises nothing. Both use game time and start from the
 * current width, so the cases also cut one short with the other. Frames are mostly 0.125 s, which
 * a float holds exactly, so four of them make exactly 0.5 s.
 */
#include "ui/LooneyToonsScript.h"

#include "core/Callback.h"
#include "core/EventArgs.h"
#include "core/EventTypes.h"
#include "core/Listeners.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/tweens/Easing.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

namespace {

using CoreTests::Journal;
using CoreTests::Listener;
using Kel::Managers::Events::Callback;

constexpr float OpenWidth = 320.0f;
constexpr float ShapeHeight = 200.0f;

/// The loading panel with its circle shape, on a running main manager whose bus records
/// every LevelFinish and LevelRestart.
class CircleTransitionTest : public ::testing::Test {
protected:
    CircleTransitionTest() {
        engine::SceneObject* panel = engine::CreateObject("LoadingPanel");
        panel->SetActive(false); // the shape is wired before the script is created
        shape = engine::CreateObject("Circle", &panel->GetTransform())
                    ->AddComponent<engine::RectTransform>();
        shape->SetSize({OpenWidth, ShapeHeight});
        circle = panel->AddComponent<LooneyToonsScript>();
        circle->looneyToonsTransition = shape;
        panel->SetActive(true);

        // Both listeners write into the one journal, so a test sees which event came, how often
        // and in what order.
        harness.Bus().Register(EventTypes::LevelFinish, Callback::Of<&Listener::A>(finished));
        harness.Bus().Register(EventTypes::LevelRestart, Callback::Of<&Listener::A>(restarted));
    }

    /// Steps `frames` frames of `seconds` real time each.
    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            harness.Step(seconds);
    }
    float Width() const { return shape->Width(); }

    Kel::Testing::MainManagerHarness harness;
    engine::RectTransform* shape = nullptr;
    LooneyToonsScript* circle = nullptr;
    Journal journal;
    // The listeners are built from the journal, so it has to be declared before them.
    Listener finished{journal, "LevelFinish"};
    Listener restarted{journal, "LevelRestart"};
};

TEST_F(CircleTransitionTest, RemembersTheOpenWidthWhenCreated) {
    EXPECT_FLOAT_EQ(circle->_ltTransitionWidth, OpenWidth);

    engine::LogCapture log;
    // This object is active, so the script is created at once, before a shape could be assigned.
    // It logs the missing field and keeps a width of zero.
    LooneyToonsScript* unwired = engine::CreateObject("Bare")->AddComponent<LooneyToonsScript>();
    EXPECT_FLOAT_EQ(unwired->_ltTransitionWidth, 0.0f);
    EXPECT_TRUE(log.Contains("looneyToonsTransition", engine::LogLevel::Error));
}

TEST_F(CircleTransitionTest, CloseReachesZeroOnTimeAndRaisesItsEventOnce) {
    const struct {
        bool finishGame;
        const char* raised;
    } cases[] = {{true, "LevelFinish.A"}, {false, "LevelRestart.A"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finishGame ? "after a win" : "after a restart");
        journal.clear();
        // The first round leaves the circle closed. An open of zero length needs one frame to
        // bring the width back to 320 for the next round.
        circle->OpenTheCircle(0.0f);
        Step(0.125f);
        ASSERT_FLOAT_EQ(Width(), OpenWidth);

        circle->CloseTheCircle(0.5f, c.finishGame);
        // Three frames make 0.375 s of the 0.5 s close, so the shape is partly shut. The fourth
        // frame ends the close and raises the event within that same step.
        Step(0.125f, 3);
        EXPECT_GT(Width(), 0.0f);
        EXPECT_LT(Width(), OpenWidth);
        EXPECT_TRUE(journal.empty()) << "nothing is raised before the circle has closed";

        Step(0.125f);
        EXPECT_FLOAT_EQ(Width(), 0.0f);
        EXPECT_FLOAT_EQ(shape->Height(), ShapeHeight) << "only the width is animated";
        EXPECT_EQ(journal, Journal{c.raised});

        Step(0.125f, 4);
        EXPECT_EQ(journal, Journal{c.raised}) << "raised once only";
        EXPECT_FLOAT_EQ(Width(), 0.0f);
    }
}

TEST_F(CircleTransitionTest, FollowsTheDefaultEasingInGameTime) {
    circle->CloseTheCircle(0.5f, true);
    Step(0.125f, 2);
    // Two frames are 0.25 s of 0.5 s, which is half the time but not necessarily half the width:
    // the easing turns 0.5 into the share of the 320 already lost.
    const float half = engine::Evaluate(engine::DefaultEase, 0.5f);
    EXPECT_NEAR(Width(), OpenWidth * (1.0f - half), 1e-3f);
}

TEST_F(CircleTransitionTest, RunsOnGameTimeSoTheTimeScaleCounts) {
    harness.runtime.GetTime().SetTimeScale(0.5f);
    circle->CloseTheCircle(0.5f, false);
    Step(0.125f, 4); // 0.25 s of game time
    EXPECT_NEAR(Width(), OpenWidth * (1.0f - engine::Evaluate(engine::DefaultEase, 0.5f)), 1e-3f);
    EXPECT_TRUE(journal.empty());

    harness.runtime.GetTime().SetTimeScale(0.0f);
    const float frozenAt = Width();
    // Eight frames would be a full second, but at scale zero they add no game time. The close is
    // held at its halfway point, and the 0.25 s that remain run once the scale is 0.5 again.
    Step(0.125f, 8);
    EXPECT_FLOAT_EQ(Width(), frozenAt) << "a frozen game holds the circle";
    EXPECT_TRUE(journal.empty());

    harness.runtime.GetTime().SetTimeScale(0.5f);
    Step(0.125f, 4);
    EXPECT_FLOAT_EQ(Width(), 0.0f);
    EXPECT_EQ(journal, Journal{"LevelRestart.A"});
}

TEST_F(CircleTransitionTest, OpenDuringACloseRaisesNothingAndGrowsFromWhereTheShapeIs) {
    circle->CloseTheCircle(0.5f, true);
    Step(0.125f, 2);
    const float cutAt = Width();
    ASSERT_GT(cutAt, 0.0f);
    ASSERT_LT(cutAt, OpenWidth);

    circle->OpenTheCircle(0.5f);
    EXPECT_FLOAT_EQ(Width(), cutAt) << "no jump when the open starts";
    Step(0.125f);
    // One frame is a quarter of the new 0.5 s. The open takes its full duration for the distance
    // that is left, from cutAt to 320, not for the whole width.
    const float eased = engine::Evaluate(engine::DefaultEase, 0.25f);
    EXPECT_NEAR(Width(), cutAt + (OpenWidth - cutAt) * eased, 1e-3f);

    Step(0.125f, 3);
    EXPECT_FLOAT_EQ(Width(), OpenWidth);
    // The close had 0.25 s to go when it was cut. Another second of frames shows that its event
    // does not turn up late.
    Step(0.125f, 8);
    EXPECT_TRUE(journal.empty()) << "a close cut short raises nothing";
}

TEST_F(CircleTransitionTest, CloseDuringAnOpenShrinksFromWhereTheShapeIs) {
    circle->CloseTheCircle(0.0f, true);
    Step(0.125f);
    ASSERT_FLOAT_EQ(Width(), 0.0f);
    // The close that shut the circle raised LevelFinish, which has to go before the journal is
    // compared at the end.
    journal.clear();

    circle->OpenTheCircle(0.5f);
    Step(0.125f, 2);
    const float cutAt = Width();
    ASSERT_GT(cutAt, 0.0f);
    circle->CloseTheCircle(0.5f, false);
    Step(0.125f);
    // The close scales down from cutAt, the width the open had reached, and not from 320.
    EXPECT_NEAR(Width(), cutAt * (1.0f - engine::Evaluate(engine::DefaultEase, 0.25f)), 1e-3f);
    Step(0.125f, 3);
    EXPECT_FLOAT_EQ(Width(), 0.0f);
    EXPECT_EQ(journal, Journal{"LevelRestart.A"});
}

TEST_F(CircleTransitionTest, ASecondCloseReplacesTheFirstSoOnlyItsEventIsRaised) {
    circle->CloseTheCircle(0.5f, true);
    Step(0.125f);
    circle->CloseTheCircle(0.5f, false);
    // One second covers the time at which either close would have ended, so an event from the
    // replaced one would show up here.
    Step(0.125f, 8);
    EXPECT_FLOAT_EQ(Width(), 0.0f);
    EXPECT_EQ(journal, Journal{"LevelRestart.A"});
}

TEST_F(CircleTransitionTest, OpeningAnOpenShapeKeepsTheOpenWidth) {
    circle->OpenTheCircle(0.3f);
    // Six frames of 0.1 s run past the 0.3 s open, so the width is checked both during the
    // animation and after it.
    for (int frame = 0; frame < 6; ++frame) {
        Step(0.1f);
        EXPECT_FLOAT_EQ(Width(), OpenWidth) << "frame " << frame;
    }
    EXPECT_TRUE(journal.empty());
}

/// Opens the circle again the moment it has closed, as a level that loads at once would.
struct Reopener {
    LooneyToonsScript* circle;
    void LevelFinish(const Kel::Managers::Events::EventArgs*) { circle->OpenTheCircle(0.25f); }
};

TEST_F(CircleTransitionTest, ACallbackOfTheClosedCircleMayOpenItAgain) {
    Reopener reopener{circle};
    harness.Bus().Register(EventTypes::LevelFinish, Callback::Of<&Reopener::LevelFinish>(reopener));
    circle->CloseTheCircle(0.25f, true);
    // The second frame ends the close, and the open is requested from inside the event it raises.
    // The width is still zero after that step, and the open grows only in the frames that follow.
    Step(0.125f, 2);
    EXPECT_EQ(journal, Journal{"LevelFinish.A"});
    EXPECT_FLOAT_EQ(Width(), 0.0f);
    Step(0.125f, 2);
    EXPECT_FLOAT_EQ(Width(), OpenWidth);
    Step(0.125f, 2);
    EXPECT_EQ(journal, Journal{"LevelFinish.A"});
}

TEST_F(CircleTransitionTest, WithoutAShapeBothAnimationsFailLoggedAndRaiseNothing) {
    // Only the script's reference is cleared. The fixture keeps its own pointer to the shape, so
    // the width can still be read at the end and is unchanged.
    circle->looneyToonsTransition = nullptr;
    engine::LogCapture log;
    circle->CloseTheCircle(0.1f, true);
    circle->OpenTheCircle(0.1f);
    Step(0.125f, 2);
    EXPECT_TRUE(log.Contains("LooneyToonsScript.CloseTheCircle", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("LooneyToonsScript.OpenTheCircle", engine::LogLevel::Error));
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(Width(), OpenWidth);
}

TEST_F(CircleTransitionTest, DestroyingTheShapeMidCloseStillEndsTheTransition) {
    circle->CloseTheCircle(0.5f, true);
    Step(0.125f);
    // Only the circle object goes; the script sits on the panel and keeps running. The width must
    // not be read after this, since the fixture's pointer is left dangling.
    engine::Destroy(&shape->Owner());
    Step(0.125f, 4);
    EXPECT_EQ(journal, Journal{"LevelFinish.A"})
        << "the level still moves on though the shape is gone";
}

} // namespace
