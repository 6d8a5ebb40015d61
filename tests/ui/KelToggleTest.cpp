#include "ui/KelToggle.h"

#include "ToggleParts.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace Kel::Testing {
namespace {

constexpr float Frame = 0.05f;

/// One switch on a canvas, with the game's clock stopped: everything it does runs in real
/// time. Every value its callback receives is written down in `heard`.
class KelToggleTest : public ::testing::Test {
protected:
    KelToggleTest() {
        engine::SceneObject* canvas = engine::CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        parts.Build(*canvas, "Toggle", {0, 0});
        runtime.GetTime().SetTimeScale(0);
    }

    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }
    /// A press at `down` and its release at `up`, each delivered in a frame of its own.
    void PressAndRelease(engine::Vector2 down, engine::Vector2 up) {
        runtime.Pointer().Push({engine::PointerPhase::Down, down, 0});
        runtime.Step(Frame);
        runtime.Pointer().Push({engine::PointerPhase::Move, up, 0});
        runtime.Pointer().Push({engine::PointerPhase::Up, up, 0});
        runtime.Step(Frame);
    }
    void Listen(bool value) {
        parts.toggle->Setup(value, [this](bool state) { heard.push_back(state); });
    }

    engine::Runtime runtime;
    ToggleParts parts;
    std::vector<bool> heard;
};

TEST_F(KelToggleTest, SetupShowsTheStateAtOnceAndCallsNothing) {
    for (const bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        Listen(on);
        EXPECT_EQ(parts.toggle->value, on);
        EXPECT_EQ(parts.Knob(), on ? ToggleParts::OnAt : ToggleParts::OffAt);
        EXPECT_EQ(parts.Shown(), on ? parts.on : parts.off);
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(KelToggleTest, SetupStopsASlideWhereItIsAndPlacesTheKnob) {
    Listen(true);
    PressAndRelease(parts.Centre(), parts.Centre());
    ASSERT_NE(parts.Knob(), ToggleParts::OnAt) << "sliding off";
    Listen(true);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt);
    Run(0.5f);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt) << "the slide does not go on";
}

TEST_F(KelToggleTest, ReleasedAnywhereItFlipsSlidesInRealTimeAndTellsTheNewState) {
    Listen(true);
    // The finger slides far off the switch before it lets go.
    PressAndRelease(parts.Centre(), {5, 5});
    EXPECT_FALSE(parts.toggle->value);
    EXPECT_EQ(parts.Shown(), parts.off);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_NE(parts.Knob(), ToggleParts::OffAt) << "it slides, it does not jump";
    Run(0.4f);
    EXPECT_EQ(parts.Knob(), ToggleParts::OffAt) << "0.4 s of real time, the clock stopped";

    PressAndRelease(parts.Centre(), parts.Centre());
    Run(0.4f);
    EXPECT_TRUE(parts.toggle->value);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt);
    EXPECT_EQ(parts.Shown(), parts.on);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(KelToggleTest, APressThatBeganElsewhereDoesNotFlipIt) {
    Listen(true);
    PressAndRelease({5, 5}, parts.Centre());
    Run(0.4f);
    EXPECT_TRUE(parts.toggle->value);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt);
    EXPECT_TRUE(heard.empty());
}

TEST_F(KelToggleTest, ASecondFlipMidSlideSlidesBackFromWhereTheKnobIs) {
    Listen(true);
    PressAndRelease(parts.Centre(), parts.Centre());
    Run(0.1f);
    const engine::Vector2 reached = parts.Knob();
    ASSERT_LT(reached.x, ToggleParts::OnAt.x);
    ASSERT_GT(reached.x, ToggleParts::OffAt.x);

    // The second flip's release comes a frame after its press; the first slide went on
    // meanwhile, and the way back starts from wherever that left the knob.
    runtime.Pointer().Push({engine::PointerPhase::Down, parts.Centre(), 0});
    runtime.Step(Frame);
    const engine::Vector2 turnedAt = parts.Knob();
    runtime.Pointer().Push({engine::PointerPhase::Up, parts.Centre(), 0});
    runtime.Step(0.0f);
    EXPECT_TRUE(parts.toggle->value);
    EXPECT_EQ(parts.Knob(), turnedAt) << "no jump to either end";
    Run(0.4f);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

TEST_F(KelToggleTest, AFlipWithoutACallbackStillFlips) {
    parts.toggle->Setup(false, nullptr);
    PressAndRelease(parts.Centre(), parts.Centre());
    Run(0.4f);
    EXPECT_TRUE(parts.toggle->value);
    EXPECT_EQ(parts.Knob(), ToggleParts::OnAt);
}

} // namespace
} // namespace Kel::Testing
