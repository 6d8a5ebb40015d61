/*
 * Draws texts, toggles and progress bars on a KelDebuggerCanvas and checks the widgets it keeps in
 * its lists. A widget is identified by its name: the first draw creates and places it, a later
 * draw with that name changes its content, and removing takes it off the list. Progress bars are
 * built from a template, which the fixture supplies through ProgressRecipe, while texts and
 * toggles need none.
 */
#include "presentation/KelDebuggerCanvas.h"

#include "engine/core/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "presentation/KelDebuggerProgress.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Utility::Debugger {
namespace {

// Builds what the canvas expects of a progress bar: a root with a rectangle and a
// KelDebuggerProgress whose slider and title are already assigned. The title has an object of its
// own, so it can be switched off while the slider stays visible.
std::shared_ptr<const engine::ObjectTemplate> ProgressRecipe() {
    return std::make_shared<engine::ObjectTemplate>("Progress", [](engine::SceneObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* progress = root.AddComponent<KelDebuggerProgress>();
        progress->slider =
            engine::CreateObject("Slider", &root.GetTransform())->AddComponent<engine::Slider>();
        engine::SceneObject* title = engine::CreateObject("Title", &root.GetTransform());
        title->AddComponent<engine::RectTransform>();
        progress->title = title->AddComponent<engine::Text>();
    });
}

class KelDebuggerCanvasTest : public ::testing::Test {
protected:
    KelDebuggerCanvasTest() {
        engine::SceneObject* object = engine::CreateObject("Debug");
        object->AddComponent<engine::Canvas>();
        canvas = object->AddComponent<KelDebuggerCanvas>();
        canvas->progressTemplate = ProgressRecipe();
    }
    // The result is dereferenced unchecked, so the widget's object must carry a RectTransform.
    static engine::RectTransform& RectOf(const engine::Component& widget) {
        return *widget.Owner().GetComponent<engine::RectTransform>();
    }

    engine::Runtime runtime;
    KelDebuggerCanvas* canvas = nullptr;
};

TEST_F(KelDebuggerCanvasTest, EveryAnchorPutsAnchorsAndPivotOnItsPoint) {
    // Values 0 to 8 run row by row from top left to bottom right, with y = 1 at the top. 9 and -1
    // lie outside that range and get the bottom left corner, the same point as 6.
    const struct {
        int anchor;
        engine::Vector2 point;
    } cases[] = {{0, {0, 1}},       {1, {0.5f, 1}}, {2, {1, 1}}, {3, {0, 0.5f}},
                 {4, {0.5f, 0.5f}}, {5, {1, 0.5f}}, {6, {0, 0}}, {7, {0.5f, 0}},
                 {8, {1, 0}},       {9, {0, 0}},    {-1, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor);
        const Anchors anchor = static_cast<Anchors>(c.anchor);
        const Anchor placed = KelDebuggerCanvas::GetAnchor(anchor);
        EXPECT_EQ(placed.min, c.point);
        EXPECT_EQ(placed.max, c.point);
        EXPECT_EQ(placed.pivot, c.point);
        // Each case needs a name of its own. Redrawing an existing name would keep the first
        // placement and add nothing, and texts.back() would then still be the widget of an earlier
        // case.
        canvas->DrawText("anchor " + std::to_string(c.anchor), {1, 2, 3, 4}, anchor, "x",
                         engine::Color::White(), 10, KelDebuggerCanvas::FontStyle::Normal);
        const engine::RectTransform& rect = RectOf(*canvas->texts.back());
        EXPECT_EQ(rect.AnchorMin(), c.point);
        EXPECT_EQ(rect.AnchorMax(), c.point);
        EXPECT_EQ(rect.Pivot(), c.point);
    }
}

TEST_F(KelDebuggerCanvasTest, DrawingANameAgainUpdatesItsTextButKeepsItsPlace) {
    canvas->DrawText("fps", {10, 20, 300, 40}, Anchors::TopLeft, "60", engine::Color::Red(), 24,
                     KelDebuggerCanvas::FontStyle::Normal);
    // Differs from the first call in rectangle, anchor, text, colour, size and style, so each
    // check below shows which of the two calls its value came from.
    canvas->DrawText("fps", {99, 99, 9, 9}, Anchors::BottomRight, "30", engine::Color::Blue(), 30,
                     KelDebuggerCanvas::FontStyle::Bold);
    ASSERT_EQ(canvas->texts.size(), 1u);
    engine::Text& text = *canvas->texts[0];
    EXPECT_EQ(text.Owner().Name(), "fps");
    EXPECT_EQ(text.Owner().GetTransform().Parent(), &canvas->GetTransform());
    EXPECT_EQ(text.String(), "30");
    EXPECT_EQ(text.Colour(), engine::Color::Blue());
    EXPECT_FLOAT_EQ(text.FontSize(), 30.0f);
    EXPECT_TRUE(text.Bold());
    // From here on the values are those of the first call: position, size and the top left anchor.
    EXPECT_EQ(RectOf(text).AnchoredPosition(), (engine::Vector2{10, 20}));
    EXPECT_EQ(RectOf(text).SizeDelta(), (engine::Vector2{300, 40}));
    EXPECT_EQ(RectOf(text).AnchorMin(), (engine::Vector2{0, 1}));
}

TEST_F(KelDebuggerCanvasTest, RemovingANameTwiceSaysItIsNotThereTheSecondTime) {
    // Capturing starts before the first removals, so the test can also show that a successful
    // removal logs nothing.
    engine::LogCapture log;
    canvas->DrawText("a", {}, Anchors::Middle, "a", engine::Color::White(), 10,
                     KelDebuggerCanvas::FontStyle::Normal);
    canvas->DrawProgress("load", {}, Anchors::Middle, 1, 2, false);
    canvas->RemoveText("a");
    canvas->RemoveProgress("load");
    EXPECT_TRUE(canvas->texts.empty());
    EXPECT_TRUE(canvas->progressBars.empty());
    EXPECT_TRUE(log.Infos().empty());
    canvas->RemoveText("a");
    canvas->RemoveProgress("load");
    EXPECT_EQ(log.Infos(),
              (std::vector<std::string>{"'a' text not founded!", "'load' progress not founded!"}));
    // The lists are emptied by the removal itself, but the child objects are checked after a step,
    // once their destruction has been carried out.
    runtime.Step(0.02f);
    EXPECT_EQ(canvas->GetTransform().ChildCount(), 0u) << "their objects are gone";
}

TEST_F(KelDebuggerCanvasTest, TogglesShowTheirStateAndLabel) {
    canvas->DrawToggle("shake", {0, 0, 200, 30}, Anchors::TopMid, true, "Shake");
    // The redraw flips the state and replaces the caption, while the rectangle of 5 by 5 is
    // ignored: the size checked at the end is still 200 by 30.
    canvas->DrawToggle("shake", {5, 5, 5, 5}, Anchors::TopMid, false, "No shake");
    ASSERT_EQ(canvas->toggles.size(), 1u);
    engine::Toggle& toggle = *canvas->toggles[0];
    EXPECT_FALSE(toggle.IsOn());
    const auto captions = toggle.Owner().GetComponentsInChildren<engine::Text>(true);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0]->String(), "No shake");
    EXPECT_EQ(RectOf(toggle).SizeDelta(), (engine::Vector2{200, 30}));
}

TEST_F(KelDebuggerCanvasTest, ProgressBarsAreCopiesOfTheTemplateSetUpByName) {
    canvas->DrawProgress("wave", {0, -50, 200, 20}, Anchors::TopLeft, 3, 10, true);
    ASSERT_EQ(canvas->progressBars.size(), 1u);
    KelDebuggerProgress& bar = *canvas->progressBars[0];
    EXPECT_EQ(bar.Owner().Name(), "wave");
    EXPECT_FLOAT_EQ(bar.slider->MaxValue(), 10.0f);
    EXPECT_FLOAT_EQ(bar.slider->Value(), 3.0f);
    // The title is made from the name the bar was drawn with, and the last argument decides
    // whether it shows.
    EXPECT_EQ(bar.title->String(), "wave :");
    EXPECT_TRUE(bar.title->Owner().ActiveSelf());
    EXPECT_EQ(RectOf(bar).AnchoredPosition(), (engine::Vector2{0, -50}));

    // 12 lies above the old maximum of 10, so setting the value first would let the slider cut it
    // to 10. The reference taken above still serves, because the same bar is updated.
    canvas->DrawProgress("wave", {}, Anchors::Middle, 12, 20, false);
    EXPECT_EQ(canvas->progressBars.size(), 1u);
    EXPECT_FLOAT_EQ(bar.slider->Value(), 12.0f) << "the maximum is set before the value";
    EXPECT_FALSE(bar.title->Owner().ActiveSelf());
}

// The refusal must leave the list empty, without a null entry, and report a single error.
TEST_F(KelDebuggerCanvasTest, AProgressBarWithoutATemplateIsRefusedWithAMessage) {
    canvas->progressTemplate = nullptr;
    engine::LogCapture log;
    canvas->DrawProgress("wave", {}, Anchors::Middle, 1, 2, true);
    EXPECT_TRUE(canvas->progressBars.empty());
    EXPECT_EQ(log.Errors().size(), 1u);
}

} // namespace
} // namespace Kel::Utility::Debugger
