/*
 * Drives a button whose click punches its scale, stepping the runtime in fixed frames and reading
 * the scale back from the button's transform. The cases cover the default settings, one punch from
 * start to rest with the game's clock stopped, and clicks that come while an earlier punch is
 * still running. The punch moves only while frames run, so each check of its movement follows a
 * call to Run.
 */
#include "ui/KelButton.h"

#include "engine/math/Vector3.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Kel::Testing {
namespace {

constexpr float Frame = 0.02f;

class KelButtonTest : public ::testing::Test {
protected:
    float Scale() const { return button->Owner().GetTransform().LocalScale().x; }
    /// Steps real time and gives the largest scale seen.
    float Run(float seconds) {
        float largest = Scale();
        // Adding 0.5 rounds to the nearest frame, since the float division can land just under a
        // whole number. 0.32 s gives 16 frames, one more than a 0.3 s punch needs.
        const int frames = static_cast<int>(seconds / Frame + 0.5f);
        for (int i = 0; i < frames; ++i) {
            runtime.Step(Frame);
            largest = std::max(largest, Scale());
        }
        return largest;
    }

    engine::Runtime runtime;
    KelButton* button = engine::CreateObject("Button")->AddComponent<KelButton>();
};

TEST_F(KelButtonTest, StartsWithItsDefaults) {
    EXPECT_FLOAT_EQ(button->punch, 0.1f);
    EXPECT_FLOAT_EQ(button->duration, 0.3f);
    EXPECT_EQ(button->vibrato, 6);
    EXPECT_FALSE(button->punchTween.IsActive());
}

TEST_F(KelButtonTest, APunchSwellsAndSettlesBackInRealTime) {
    runtime.GetTime().SetTimeScale(0);
    button->OnClick();
    const float largest = Run(0.32f);
    EXPECT_GT(largest, 1.02f) << "it punches while the game's clock stands still";
    EXPECT_LE(largest, 1.1f + 1e-4f);
    EXPECT_FALSE(button->punchTween.IsActive());
    EXPECT_EQ(button->Owner().GetTransform().LocalScale(), engine::Vector3::One());
}

TEST_F(KelButtonTest, ClicksInQuickSuccessionNeverAddUpTheScale) {
    // These gaps are all shorter than the 0.3 s punch, so the second click always meets a running
    // one.
    for (const float gap : {0.02f, 0.06f, 0.1f, 0.2f}) {
        SCOPED_TRACE(gap);
        button->OnClick();
        Run(gap);
        button->OnClick();
        EXPECT_EQ(button->Owner().GetTransform().LocalScale(), engine::Vector3::One())
            << "the first punch ended at its end state before the second";
        EXPECT_LE(Run(0.32f), 1.1f + 1e-4f);
        EXPECT_EQ(button->Owner().GetTransform().LocalScale(), engine::Vector3::One());
    }
}

} // namespace
} // namespace Kel::Testing
