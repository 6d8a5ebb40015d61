/*
 * Drives a timer ring through simulated frames and checks its scale, fill and visibility. The
 * fixture builds a ring with a fill image, shortens the pop to 0.1 s and runs one frame, so each
 * test begins with a hidden ring. Tests then start, stop or restart the timer and step 0.05 s at a
 * time, which makes every expected moment a whole number of frames.
 */
#include "game/archery/CharacterTimerCircle.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "services/MainManagerHarness.h"

#include <gtest/gtest.h>

namespace Kel::Bowline {
namespace {

class TimerRingTest : public ::testing::Test {
protected:
    TimerRingTest() {
        engine::SceneObject* object = engine::CreateObject("TimerRing");
        // A scale other than 1 shows that the ring restores its own size, not a unit size.
        object->GetTransform().SetLocalScale(engine::Vector3::One() * 2.0f);
        fill = engine::CreateObject("Fill", &object->GetTransform())->AddComponent<engine::Image>();
        ring = object->AddComponent<CharacterTimerCircle>();
        ring->progressCircle = fill;
        ring->scaleDuration = 0.1f;
        Step(0.02f); // first frame
    }

    void Step(float seconds, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            harness.Step(seconds);
    }
    bool Shown() const { return ring->Owner().ActiveSelf(); }
    float Size() const { return ring->GetTransform().LocalScale().x; }

    Kel::Testing::MainManagerHarness harness;
    engine::Image* fill = nullptr;
    CharacterTimerCircle* ring = nullptr;
};

TEST_F(TimerRingTest, StartsHiddenAndRemembersItsSize) {
    EXPECT_FLOAT_EQ(ring->defaultSize, 2.0f);
    EXPECT_FLOAT_EQ(Size(), 0.0f);
    EXPECT_FALSE(Shown());
}

TEST_F(TimerRingTest, FillsOverTheDurationThenPopsOut) {
    fill->SetFillAmount(0.7f);
    ring->StartTimer(0.25f);
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    Step(0.05f, 2);
    EXPECT_NEAR(Size(), 2.0f, 1e-4f) << "popped in";
    EXPECT_GT(fill->FillAmount(), 0.0f);
    EXPECT_LT(fill->FillAmount(), 1.0f);

    // Five steps reach 0.25 s, so the fill is full, but the 0.1 s pop-out needs two more.
    Step(0.05f, 3);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
    EXPECT_TRUE(Shown()) << "still popping out";
    Step(0.05f, 2);
    EXPECT_FALSE(Shown());
    EXPECT_NEAR(Size(), 0.0f, 1e-4f);
}

TEST_F(TimerRingTest, StoppedTimerLeavesTheFillWhereItWas) {
    ring->StartTimer(0.25f);
    Step(0.05f, 2);
    ring->StopTimer();
    const float stoppedAt = fill->FillAmount();
    Step(0.05f, 6);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(fill->FillAmount(), stoppedAt);
}

TEST_F(TimerRingTest, RestartWhileFillingStartsTheFillAgain) {
    ring->StartTimer(0.25f);
    Step(0.05f, 4);
    ring->StartTimer(0.25f);
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.0f);
    // 0.35 s after the first start, its 0.25 s fill plus 0.1 s pop-out would have ended; the
    // second is only 0.15 s in.
    Step(0.05f, 3);
    EXPECT_TRUE(Shown()) << "the first timer's end does not hide the new one";
    EXPECT_LT(fill->FillAmount(), 1.0f);
    Step(0.05f, 5);
    EXPECT_FALSE(Shown());
}

} // namespace
} // namespace Kel::Bowline
