/*
 * Checks how three kinds of panel turn an amount into something visible on a fill image. The plain
 * panel shows nothing, the second writes amount / maxValue to the image's fill amount, and the
 * third stretches the image's widget between a minimum and a maximum length. The stretching panel
 * works from a stored multiplier, so CalculateValues has to run after its lengths are set and
 * before SetFill(amount). Without a positive maximum or an image, the two showing panels log an
 * error and leave the picture as it was.
 */
#include "ui/FillPanel.h"
#include "ui/FillImageFillPanel.h"
#include "ui/SpriteTypeFillPanel.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace Kel::Utility {
namespace {

// Width and height differ, so a panel that stretches the wrong side is noticed.
constexpr float WidgetWidth = 40.0f;
constexpr float WidgetHeight = 12.0f;

/// A panel of type T whose fill image sits on its own widget of 40 × 12.
template <class T>
class FillPanelFixture : public ::testing::Test {
protected:
    // The image sits on "Bar" and the panel on another object, so a panel can reach the widget
    // only through its fillImage.
    FillPanelFixture() {
        engine::SceneObject* bar = engine::CreateObject("Bar");
        widget = bar->AddComponent<engine::RectTransform>();
        widget->SetSize({WidgetWidth, WidgetHeight});
        image = bar->AddComponent<engine::Image>();
        panel = engine::CreateObject("Panel")->AddComponent<T>();
        panel->fillImage = image;
    }

    engine::Runtime runtime;
    engine::RectTransform* widget = nullptr;
    engine::Image* image = nullptr;
    T* panel = nullptr;
};

using PlainFillPanelTest = FillPanelFixture<FillPanel>;

TEST_F(PlainFillPanelTest, ShowsNothing) {
    // A value the panel would not produce from 0.9, so a change made by SetFill would be seen.
    image->SetFillAmount(0.3f);
    panel->SetFill(0.9f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(widget->Width(), WidgetWidth);
}

using FillImageFillPanelTest = FillPanelFixture<FillImageFillPanel>;

TEST_F(FillImageFillPanelTest, ShowsTheAmountAsAFractionOfTheMaximum) {
    // Not 1, so the division shows: 50 / 250 is 0.2, and 400 / 250 = 1.6 is held at 1.
    panel->maxValue = 250.0f;
    const struct {
        float amount, fraction;
    } cases[] = {{125.0f, 0.5f}, {0.0f, 0.0f}, {250.0f, 1.0f}, {50.0f, 0.2f}, {400.0f, 1.0f}};
    for (const auto& c : cases) {
        panel->SetFill(c.amount);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.fraction) << "amount " << c.amount;
    }
}

TEST_F(FillImageFillPanelTest, WithoutAPositiveMaximumOrAnImageTheFillIsLeftAlone) {
    image->SetFillAmount(0.4f);
    engine::LogCapture log;
    // A zero maximum would mean dividing by zero, so SetFill has to stop before it touches the
    // image.
    panel->maxValue = 0.0f;
    panel->SetFill(1.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
    EXPECT_TRUE(log.Contains("FillImageFillPanel.SetFill: maxValue", engine::LogLevel::Error));

    // Makes the maximum valid again, so the missing image is the only reason left for the second
    // error.
    panel->maxValue = 1.0f;
    panel->fillImage = nullptr;
    panel->SetFill(1.0f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
    EXPECT_TRUE(
        log.Contains("FillImageFillPanel.SetFill: the fill image", engine::LogLevel::Error));
}

using SpriteTypeFillPanelTest = FillPanelFixture<SpriteTypeFillPanel>;

TEST_F(SpriteTypeFillPanelTest, StretchesTheWidgetBetweenItsLengthsClampingTheAmount) {
    // With lengths 20 to 100 and a maximum of 10, an amount of 5 gives 20 + 80 * 5 / 10 = 60, and
    // 2.5 gives 40. Amounts outside 0 to 10 stop at the ends. NAN compares false with every
    // number, so it slips through a careless clamp; here it has to end at the minimum, 20.
    const struct {
        FillDirection direction;
        float amount;
        float length;
    } cases[] = {
        {FillDirection::Horizontal, 5.0f, 60.0f},   {FillDirection::Horizontal, 0.0f, 20.0f},
        {FillDirection::Horizontal, 10.0f, 100.0f}, {FillDirection::Horizontal, -3.0f, 20.0f},
        {FillDirection::Horizontal, 25.0f, 100.0f}, {FillDirection::Horizontal, NAN, 20.0f},
        {FillDirection::Vertical, 2.5f, 40.0f},     {FillDirection::Vertical, -1.0f, 20.0f},
        {FillDirection::Vertical, 11.0f, 100.0f},   {FillDirection::Vertical, 10.0f, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.direction == FillDirection::Horizontal ? "horizontal" : "vertical")
                     << " amount " << c.amount);
        // The cases share one widget, so the size left by the previous direction has to be
        // cleared.
        widget->SetSize({WidgetWidth, WidgetHeight});
        panel->fillDirection = c.direction;
        panel->maxValue = 10.0f;
        panel->minWidth = 20.0f;
        panel->maxWidth = 100.0f;
        // Stores maxWidth - minWidth, 80 here, as the multiplier; SetFill relies on it and would
        // stretch by an outdated span if this were skipped.
        panel->CalculateValues();
        ASSERT_FLOAT_EQ(panel->multiplier, 80.0f);

        panel->SetFill(c.amount);
        if (c.direction == FillDirection::Horizontal) {
            EXPECT_FLOAT_EQ(widget->Width(), c.length);
            EXPECT_FLOAT_EQ(widget->Height(), WidgetHeight) << "the other side keeps its size";
        } else {
            EXPECT_FLOAT_EQ(widget->Height(), c.length);
            EXPECT_FLOAT_EQ(widget->Width(), WidgetWidth) << "the other side keeps its size";
        }
    }
}

TEST_F(SpriteTypeFillPanelTest, TakesItsFullLengthFromTheSpriteTextureWhenItStarts) {
    // Sides of different length tell whether the panel read the one that matches its direction.
    const auto texture = std::make_shared<engine::Texture>("bar", 64, 24);
    image->SetSprite(std::make_shared<engine::Sprite>("bar", texture));
    const struct {
        FillDirection direction;
        float nativeLength;
    } cases[] = {{FillDirection::Horizontal, 64.0f}, {FillDirection::Vertical, 24.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction == FillDirection::Horizontal ? "horizontal" : "vertical");
        // A new panel for each case, because the native length is taken when a panel starts and
        // the fields have to be set before that.
        SpriteTypeFillPanel* native =
            engine::CreateObject("NativePanel")->AddComponent<SpriteTypeFillPanel>();
        native->fillImage = image;
        native->fillDirection = c.direction;
        native->useNativeSize = true;
        native->minWidth = 4.0f;
        // Far from both texture sides, so the value read below must have come from the texture.
        native->maxWidth = 500.0f;
        native->maxValue = 1.0f;
        // The first frame starts the panel, which replaces maxWidth and works out the multiplier
        // without a call from the test: 64 - 4 = 60, or 24 - 4 = 20.
        runtime.Step(0.02f);
        EXPECT_FLOAT_EQ(native->maxWidth, c.nativeLength);
        EXPECT_FLOAT_EQ(native->multiplier, c.nativeLength - 4.0f);

        // Twice the maximum, so it is clamped to the full length, which is now the native one.
        native->SetFill(2.0f);
        const float shown =
            c.direction == FillDirection::Horizontal ? widget->Width() : widget->Height();
        EXPECT_FLOAT_EQ(shown, c.nativeLength);
    }
}

TEST_F(SpriteTypeFillPanelTest, TheEditorTestRecomputesThenShowsTheTestAmount) {
    panel->maxValue = 4.0f;
    panel->minWidth = 10.0f;
    panel->maxWidth = 30.0f;
    panel->testFillAmount = 1.0f;
    panel->multiplier = 0.0f; // stale: the test fill must work it out again
    // The form without an argument runs CalculateValues first and then shows testFillAmount: 10 +
    // 20 * 1 / 4 = 15. The direction is left at its default, which is horizontal, as the width is
    // what changes.
    panel->SetFill();
    EXPECT_FLOAT_EQ(panel->multiplier, 20.0f);
    EXPECT_FLOAT_EQ(widget->Width(), 15.0f);
}

TEST_F(SpriteTypeFillPanelTest, NativeSizeWithoutATextureKeepsTheAuthoredLength) {
    // The fixture's image has no sprite, so there is no texture to measure. The error is logged,
    // yet the multiplier is still worked out from the authored lengths: 80 - 0 = 80.
    panel->useNativeSize = true;
    panel->minWidth = 0.0f;
    panel->maxWidth = 80.0f;
    engine::LogCapture log;
    panel->CalculateValues();
    EXPECT_TRUE(log.Contains("SpriteTypeFillPanel.CalculateValues", engine::LogLevel::Error));
    EXPECT_FLOAT_EQ(panel->maxWidth, 80.0f);
    EXPECT_FLOAT_EQ(panel->multiplier, 80.0f);
}

TEST_F(SpriteTypeFillPanelTest, WithoutAPositiveMaximumOrAnImageTheWidgetIsLeftAlone) {
    panel->minWidth = 0.0f;
    panel->maxWidth = 80.0f;
    panel->CalculateValues();
    engine::LogCapture log;
    panel->maxValue = 0.0f;
    // Even an amount of 0 is refused. Treating it as an empty bar would shrink the widget to its
    // minimum of 0 instead of leaving it at 40.
    panel->SetFill(0.0f);
    EXPECT_FLOAT_EQ(widget->Width(), WidgetWidth);
    EXPECT_TRUE(log.Contains("SpriteTypeFillPanel.SetFill: maxValue", engine::LogLevel::Error));

    // Valid again, so only the missing image can cause the next error. The widget is still
    // reachable through the fixture, which shows that it kept its width.
    panel->maxValue = 1.0f;
    panel->fillImage = nullptr;
    panel->SetFill(1.0f);
    EXPECT_FLOAT_EQ(widget->Width(), WidgetWidth);
    EXPECT_TRUE(
        log.Contains("SpriteTypeFillPanel.SetFill: the fill image", engine::LogLevel::Error));
}

} // namespace
} // namespace Kel::Utility
