/*
 * Steps a currency counter frame by frame and compares its number, its text and the animation
 * state it plays. SetCurrency jumps to an amount at once and plays Earn or Spend by direction,
 * while SetCurrencyIncremental spreads the change over half a second of game time through repeated
 * calls of the pure function CountStep. The frame length is a power of two, which lets the tests
 * name the exact frame on which a count ends. The last test checks CountStep alone, at the edges
 * of its number range.
 */
#include "ui/CurrencyUI.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/VertexAnimator.h"
#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Kel::Managers::Menu {
namespace {

/// Frames of 1/64 s: exact in binary, so the count's share grows by exactly 1/32 a frame and
/// reaches 1 after 32 frames (half a second).
constexpr float Frame = 1.0f / 64.0f;
// Also twice the length of a clip (0.25 s is 16 frames), so running this many frames ends both a
// count and its pop.
constexpr int FramesOfACount = 32;

/// A counter: the object with the icon, the animator and the counter, its amount text on a
/// child "Amount" that every clip moves. The counter starts at 10 with the sign "$".
class CurrencyUITest : public ::testing::Test {
protected:
    CurrencyUITest() {
        // The three states the counter can name. They do not loop, so IsPlaying turns false once
        // one has ended.
        for (const char* state : {"Earn", "Spend", "Empty"}) {
            engine::AnimationClip clip(state, 0.25f, false);
            // Both keys hold scale one: the clips have a length that can be watched but do not
            // change how the text looks.
            clip.AddScaleKey("Amount", 0.0f, engine::Vector3::One());
            clip.AddScaleKey("Amount", 0.25f, engine::Vector3::One());
            animator->AddClip(std::move(clip));
        }
        counter->currencyAmountText = text;
        counter->currencyImage = icon;
        counter->currencyAnimator = animator;
        // Comes after the text, image and animator are assigned, since it writes to them straight
        // away: 0 to 10 already plays Earn.
        counter->Initialize(sprite, "$", 10);
        Run(FramesOfACount); // the pop of the first amount is over
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            runtime.Step(Frame);
    }
    std::int32_t Shown() const { return counter->currencyAmount; }

    // Members are built in this order, so the runtime exists before the objects made in it, and
    // `root` before the child and the components that hang on it.
    engine::Runtime runtime;
    std::shared_ptr<const engine::Sprite> sprite = engine::SpriteFactory::Circle(8);
    engine::SceneObject* root = engine::CreateObject("CurrencyUI");
    engine::SceneObject* amount = engine::CreateObject("Amount", &root->GetTransform());
    engine::Text* text = amount->AddComponent<engine::Text>();
    engine::Image* icon = root->AddComponent<engine::Image>();
    engine::VertexAnimator* animator = root->AddComponent<engine::VertexAnimator>();
    CurrencyUI* counter = root->AddComponent<CurrencyUI>();
};

TEST_F(CurrencyUITest, InitializeSetsTheIconAndShowsTheAmountWithTheSign) {
    EXPECT_EQ(icon->GetSprite(), sprite);
    EXPECT_EQ(text->String(), "10$");
    EXPECT_EQ(counter->currencySign, "$");
    // The clip ended during the constructor's frames, but the animator still names the last one it
    // played.
    EXPECT_EQ(animator->CurrentClip(), "Earn") << "0 to 10 is a rise";
}

TEST_F(CurrencyUITest, SetCurrencyShowsTheAmountAtOnceAndPlaysEarnOrSpend) {
    struct Case {
        std::int32_t next;
        const char* state; // nullptr: nothing plays
        const char* shown;
    } cases[] = {
        {25, "Earn", "25$"}, {3, "Spend", "3$"}, {10, nullptr, "10$"}, {-4, "Spend", "-4$"}};
    for (const Case& c : cases) {
        // Brings each case back to 10, and the frames after it let the pop of that change end, so
        // a playing clip below can only come from `c.next`.
        counter->SetCurrency(10);
        Run(FramesOfACount);
        // Depends on the case before it, so the unchanged amount is compared with this name and
        // not with a fixed one.
        const std::string before = animator->CurrentClip();
        ASSERT_FALSE(animator->IsPlaying());

        counter->SetCurrency(c.next);
        EXPECT_EQ(Shown(), c.next);
        EXPECT_EQ(text->String(), c.shown);
        if (c.state) {
            EXPECT_EQ(animator->CurrentClip(), c.state) << c.next;
            EXPECT_TRUE(animator->IsPlaying()) << c.next;
        } else {
            EXPECT_EQ(animator->CurrentClip(), before) << "the same amount plays nothing";
            EXPECT_FALSE(animator->IsPlaying()) << "the same amount plays nothing";
        }
    }
}

TEST_F(CurrencyUITest, AnEndedStatePlaysAgainForTheNextChange) {
    counter->SetCurrency(20);
    Run(FramesOfACount);
    ASSERT_FALSE(animator->IsPlaying());
    counter->SetCurrency(30);
    EXPECT_EQ(animator->CurrentClip(), "Earn");
    EXPECT_TRUE(animator->IsPlaying()) << "each rise pops again";
    // No frame has run since the change, so the clip was restarted from its beginning and not
    // merely left at its end.
    EXPECT_EQ(animator->CurrentTime(), 0.0f);
}

TEST_F(CurrencyUITest, ACountFromZeroToAHundredOnlyRisesAndEndsExactlyOnTheTarget) {
    counter->SetCurrency(0);
    Run(1);
    counter->SetCurrencyIncremental(100);
    EXPECT_EQ(animator->CurrentClip(), "Earn");
    EXPECT_EQ(Shown(), 0) << "the first frame changes nothing";

    std::vector<std::int32_t> seen;
    for (int frame = 0; frame < FramesOfACount; ++frame) {
        Run(1);
        seen.push_back(Shown());
        EXPECT_EQ(text->String(), std::to_string(Shown()) + "$");
    }
    // Each frame moves a growing share of what is left, cut toward zero: 100/32 = 3.125,
    // 3 + 97/16 = 9.06, 9 + 91 * 3/32 = 17.53.
    EXPECT_EQ(seen[0], 3);
    EXPECT_EQ(seen[1], 9);
    EXPECT_EQ(seen[2], 17);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "frame " << i;
    // On frame 31 the share is 31/32. Something is still left to go, and cutting toward zero keeps
    // the number below the target until the share is 1.
    EXPECT_LT(seen[FramesOfACount - 2], 100) << "the count takes half a second";
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(text->String(), "100$");
    EXPECT_EQ(animator->CurrentClip(), "Earn") << "the last step lands on the target and pops";

    // Once the target is reached, further frames must not move the number.
    Run(FramesOfACount);
    EXPECT_EQ(Shown(), 100);
}

TEST_F(CurrencyUITest, ASecondCountStartsFromTheAmountShownAtThatMoment) {
    counter->SetCurrencyIncremental(1000);
    // Shares of 1/32 up to 8/32 have closed about 70 percent of the gap by now, leaving the
    // counter a little over 700, so 50 is a fall from there.
    Run(8);
    const std::int32_t midway = Shown();
    ASSERT_GT(midway, 10);
    ASSERT_LT(midway, 1000);

    counter->SetCurrencyIncremental(50);
    EXPECT_EQ(Shown(), midway);
    EXPECT_EQ(animator->CurrentClip(), "Earn") << "a count plays Earn, also for a fall";
    std::int32_t previous = midway;
    // A full count again: the second one gets its own half second, starting at the amount shown
    // and not at 10 or 1000. If the first were still running, it would pull the number up on some
    // frame.
    for (int frame = 0; frame < FramesOfACount; ++frame) {
        Run(1);
        EXPECT_LE(Shown(), previous) << "the first count no longer pulls towards 1000";
        EXPECT_GE(Shown(), 50);
        previous = Shown();
    }
    EXPECT_EQ(Shown(), 50);
    Run(FramesOfACount);
    EXPECT_EQ(Shown(), 50);
}

TEST_F(CurrencyUITest, TheCountStandsStillWhileTheGameIsPaused) {
    // Paused from the start, and paused halfway.
    for (int framesBeforePause : {0, 10}) {
        counter->SetCurrency(0);
        Run(1);
        counter->SetCurrencyIncremental(100);
        Run(framesBeforePause);
        const std::int32_t held = Shown();
        // Frames still run during the pause, but game time stands still, and the count advances by
        // game time.
        runtime.GetTime().SetTimeScale(0.0f);
        // More than three times the frames of a whole count, enough to finish it if frames were
        // counted instead of time.
        Run(100);
        EXPECT_EQ(Shown(), held) << "paused after " << framesBeforePause << " frames";
        EXPECT_EQ(text->String(), std::to_string(held) + "$");

        runtime.GetTime().SetTimeScale(1.0f);
        // Stops one frame short of the end. After 10 frames before the pause, 21 more make 31,
        // where the share is still below 1.
        Run(FramesOfACount - framesBeforePause - 1);
        EXPECT_LT(Shown(), 100) << "the pause did not count as time";
        // The first of these is frame 32 and lands on the target; the second is spare.
        Run(2);
        EXPECT_EQ(Shown(), 100);
    }
}

TEST_F(CurrencyUITest, AHiddenCounterShowsTheNewAmountAtOnce) {
    engine::LogCapture log;
    // A hidden counter cannot count over frames, so it takes the amount at once instead of waiting
    // or logging an error. No frame is run before the checks.
    root->SetActive(false);
    counter->SetCurrencyIncremental(40);
    EXPECT_EQ(Shown(), 40);
    EXPECT_EQ(text->String(), "40$");
    EXPECT_FALSE(log.HasErrors());
}

// CountStep returns shown + (target - shown) * share as a whole number. The running count feeds
// each result back in as the next `shown`, so a rounding mistake here would build up over the
// frames.
TEST(CurrencyCountStepTest, MovesTheShareInSinglePrecisionCutTowardZero) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    // Pins rounding and range. From 10 to 3 by half gives 10 - 3.5 = 6.5, cut to 6; from -10 to
    // -100 by half gives -10 - 45 = -55. Near 2^24 single precision holds only even numbers, so
    // 16777217.5 becomes its nearer neighbour 16777218. From Least to Most the distance is 2^32 -
    // 1, which would overflow if subtracted as 32-bit integers.
    struct Case {
        std::int32_t shown, target;
        float share;
        std::int32_t expected;
    } cases[] = {
        {0, 100, 0.0f, 0},
        {0, 100, 0.25f, 25},
        {10, 3, 0.5f, 6},  // 6.5 cut down
        {0, -7, 0.5f, -3}, // -3.5 cut toward zero, not down to -4
        {-10, -100, 0.5f, -55},
        {0, 100, 2.0f, 100},                  // the share stops at 1
        {40, 100, -1.0f, 40},                 // and at 0
        {16777216, 16777219, 0.5f, 16777218}, // 16777217.5 is not a single-precision value
        {0, Most, 1.0f, Most},     // rounds up to 2^31 in single precision, kept in range
        {Least, Most, 1.0f, Most}, // the distance does not fit 32 bits
        {Most, Least, 1.0f, Least},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CurrencyUI::CountStep(c.shown, c.target, c.share), c.expected)
            << c.shown << " -> " << c.target << " by " << c.share;
}

} // namespace
} // namespace Kel::Managers::Menu
