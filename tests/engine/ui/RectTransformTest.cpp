/*
 * Checks where rect transforms end up, both in their parent's units and in window pixels. The
 * anchors pick a span of the parent's rect, the size delta and anchored position adjust it, and
 * the canvas then scales the result and flips it to y down. Tests build a small tree on the
 * fixture's half-scale canvas, change settings and read the rects back. Later reads must reflect a
 * resized screen or parent, so nothing kept from an earlier layout may survive such a change.
 */
#include "UiFixture.h"

#include "engine/core/Log.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {
namespace {

using testing::UiFixture;
using CanvasLayoutTest = UiFixture;

// Compares within a thousandth because factors such as 2/3 are not exact in floats. The checks are
// non-fatal, so one wrong component does not hide the others.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// For "point bottom left, offset" the anchor is (-200, -100) from the parent's centre, and the
// offset moves the pivot to (-190, -80). On screen the left edge is 270 - 190 / 2 = 175. The top
// is 480 - (-80 + 50) / 2 = 495, taken from the upper edge because pixels run down.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin;
    Vector2 anchorMax;
    Vector2 pivot;
    Vector2 anchoredPosition;
    Vector2 sizeDelta;
    Rect inParent; // origin at the parent's pivot (its centre), reference units, +y up
    Rect onScreen; // window pixels, origin top left
};

// The parent is a 400×200 panel at the centre of the 1080×1920 canvas (540×960 pixels).
const LayoutCase layoutCases[] = {
    {"point at centre",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {-50, -25, 100, 50},
     {245, 467.5f, 50, 25}},
    {"point bottom left, offset",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {-190, -80, 100, 50},
     {175, 495, 50, 25}},
    {"point top right, pivot top right",
     {1, 1},
     {1, 1},
     {1, 1},
     {-10, -10},
     {50, 50},
     {140, 40, 50, 50},
     {340, 435, 25, 25}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {-190, -80, 380, 160},
     {175, 440, 190, 80}},
    {"stretched, pivot bottom left keeps that corner",
     {0, 0},
     {1, 1},
     {0, 0},
     {0, 0},
     {-20, 0},
     {-200, -100, 380, 200},
     {170, 430, 190, 100}},
    {"stretched across only",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 10},
     {0, 30},
     {-200, -5, 400, 30},
     {170, 467.5f, 200, 15}},
    {"middle half of the width",
     {0.25f, 0},
     {0.75f, 1},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {-100, -100, 200, 200},
     {220, 430, 100, 100}},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LayoutCase;
// without it a failing case is printed as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.name;
}

// UiFixture already derives from ::testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RectLayoutTest : public UiFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectInItsParentAndOnScreen) {
    const LayoutCase& c = GetParam();
    SceneObject* parent = CreateObject("parent", &canvasObject->GetTransform());
    // Anchors, pivot and position stay at their defaults, which centre the panel as the expected
    // numbers assume.
    parent->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
    SceneObject* child = CreateObject("child", &parent->GetTransform());
    auto* rect = child->AddComponent<RectTransform>();
    rect->SetAnchors(c.anchorMin, c.anchorMax);
    rect->SetPivot(c.pivot);
    rect->SetAnchoredPosition(c.anchoredPosition);
    rect->SetSizeDelta(c.sizeDelta);

    ExpectRect(rect->Rect(), c.inParent);
    EXPECT_NEAR(rect->Width(), c.inParent.width, 1e-3f);
    EXPECT_NEAR(rect->Height(), c.inParent.height, 1e-3f);
    ExpectRect(rect->ScreenRect(), c.onScreen);
    // The canvas's own walk down the tree agrees with the walk up from the object.
    bool drawn = false;
    // The draw list holds graphics, so the child needs an image before it can be found there.
    child->AddComponent<Image>();
    for (const CanvasDrawItem& item : canvas->DrawList())
        if (&item.graphic->Owner() == child) {
            ExpectRect(item.screenRect, c.onScreen);
            drawn = true;
        }
    // Without this check a list that lacks the child would pass, since the loop would compare
    // nothing.
    EXPECT_TRUE(drawn);
}

// The case descriptions become test names, so they must still differ once spaces and punctuation
// have turned into underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(layoutCases),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

// A match of 0 follows the width and 1 the height; values between blend the two ratios
// geometrically. For 720x1600 at 0.5 that is sqrt(2/3 * 5/6) = 0.745356, not the plain average
// 0.75. The canvas size is the screen divided by the factor: 720 / 0.745356 = 965.98.
struct ScaleCase {
    int screenWidth;
    int screenHeight;
    float match;
    float scaleFactor;
    Vector2 canvasSize;
};

TEST_F(CanvasLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    const ScaleCase cases[] = {
        {540, 960, 0.0f, 0.5f, {1080, 1920}},
        {540, 960, 1.0f, 0.5f, {1080, 1920}},
        {1080, 1920, 0.5f, 1.0f, {1080, 1920}},
        {720, 1600, 0.0f, 2.0f / 3.0f, {1080, 2400}},
        {720, 1600, 1.0f, 1600.0f / 1920.0f, {864, 1920}},
        {720, 1600, 0.5f, 0.745356f, {965.98f, 2146.63f}},
    };
    // A 100×100 badge pinned to the top-right corner of the screen.
    SceneObject* badge = CreateObject("badge", &canvasObject->GetTransform());
    auto* rect = badge->AddComponent<RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    // One canvas and one badge go through all the cases, so a scale or rect left over from the
    // previous case would fail here.
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.screenWidth << "x" << c.screenHeight << " match " << c.match);
        Screen::SetSize(c.screenWidth, c.screenHeight);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(), c.scaleFactor, 1e-4f);
        EXPECT_NEAR(canvas->Size().x, c.canvasSize.x, 0.05f);
        EXPECT_NEAR(canvas->Size().y, c.canvasSize.y, 0.05f);
        // The badge keeps the default size delta of 100×100. On the 540 pixel wide screen its side
        // is 50, so its left edge lies at 490.
        const float side = 100.0f * c.scaleFactor;
        ExpectRect(rect->ScreenRect(),
                   {static_cast<float>(c.screenWidth) - side, 0.0f, side, side});
    }
}

TEST_F(CanvasLayoutTest, ScaleOfAnObjectStretchesItAndItsChildrenAboutItsPivot) {
    SceneObject* button = CreateObject("button", &canvasObject->GetTransform());
    auto* buttonRect = button->AddComponent<RectTransform>();
    buttonRect->SetAnchoredPosition({100, 0}); // pivot 100 units right of the screen centre
    button->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* label = CreateObject("label", &button->GetTransform()); // fills its parent
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});

    // The layout rect ignores the punch; only what is drawn grows.
    ExpectRect(buttonRect->Rect(), {50, -50, 100, 100});
    // Measured from the button's pivot, which is its centre, so the label spans -50 to 50 whatever
    // the button's own position.
    ExpectRect(labelRect->Rect(), {-50, -50, 100, 100});
    // 200×200 canvas units from (540, 860): pixels 270..370 across, 430..530 down.
    ExpectRect(buttonRect->ScreenRect(), {270, 430, 100, 100});
    ExpectRect(labelRect->ScreenRect(), {270, 430, 100, 100});
    // An object under the label with no rect transform fills it.
    SceneObject* plain = CreateObject("plain", &label->GetTransform());
    // Canvas units here count from the bottom-left corner of the canvas, and the button's scale is
    // included: the pivot at (640, 960) less 100 each way gives (540, 860).
    ExpectRect(RectTransform::PlacementOf(*plain).CanvasRect(), {540, 860, 200, 200});
}

TEST_F(CanvasLayoutTest, SetWidthAndHeightReachTheSizeWhateverTheAnchors) {
    SceneObject* parent = CreateObject("parent", &canvasObject->GetTransform());
    parent->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
    SceneObject* point = CreateObject("point", &parent->GetTransform());
    auto* pointRect = point->AddComponent<RectTransform>();
    SceneObject* stretched = CreateObject("stretched", &parent->GetTransform());
    auto* stretchedRect = stretched->AddComponent<RectTransform>();
    stretchedRect->SetAnchors({0, 0}, {1, 1});

    pointRect->SetWidth(300);
    pointRect->SetHeight(30);
    stretchedRect->SetWidth(300);
    stretchedRect->SetHeight(30);
    EXPECT_EQ(pointRect->SizeDelta(), (Vector2{300, 30}));
    // The size delta is what is added to the anchor span, so reaching 300×30 inside 400×200 takes
    // 300 - 400 = -100 and 30 - 200 = -170.
    EXPECT_EQ(stretchedRect->SizeDelta(), (Vector2{-100, -170}));
    EXPECT_FLOAT_EQ(stretchedRect->Width(), 300);
    EXPECT_FLOAT_EQ(stretchedRect->Height(), 30);
    // The stretched child follows its parent; the point one keeps its size.
    parent->GetComponent<RectTransform>()->SetSizeDelta({600, 200});
    // The delta of -100 is kept when the parent widens, giving 600 - 100 = 500.
    EXPECT_FLOAT_EQ(stretchedRect->Width(), 500);
    EXPECT_FLOAT_EQ(pointRect->Width(), 300);
}

TEST_F(CanvasLayoutTest, TheCanvasRectIsTheScreenAndFollowsResizes) {
    auto* rect = canvasObject->GetComponent<RectTransform>();
    rect->SetSizeDelta({10, 10}); // has no say on a canvas
    ExpectRect(rect->Rect(), {-540, -960, 1080, 1920});
    ExpectRect(rect->ScreenRect(), {0, 0, 540, 960});
    // Window pixels run down from the top left; canvas units run up from the bottom left.
    EXPECT_EQ(canvas->ScreenToCanvas({0, 0}), (Vector2{0, 1920}));
    // The vertical flip comes with the scaling: (960 - 240) / 0.5 = 1440.
    EXPECT_EQ(canvas->ScreenToCanvas({540, 240}), (Vector2{1080, 1440}));
    Screen::SetSize(1080, 2340);
    ExpectRect(rect->ScreenRect(), {0, 0, 1080, 2340});
    // The new width equals the reference width, so the scale is 1 and the extra height becomes
    // extra canvas units.
    EXPECT_FLOAT_EQ(rect->Height(), 2340);
}

TEST_F(CanvasLayoutTest, ObjectsUnderNoCanvasAreLaidOutOnTheScreenInPixels) {
    SceneObject* loose = CreateObject("loose");
    auto* rect = loose->AddComponent<RectTransform>();
    rect->SetAnchors({0, 1}, {0, 1}); // top left
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({40, 20});
    // One unit is one pixel here; the fixture's canvas would have halved this to 20×10.
    ExpectRect(rect->ScreenRect(), {0, 0, 40, 20});
}

TEST_F(CanvasLayoutTest, SizesWithoutAreaAreRefusedAndReported) {
    // Starts before the refused calls so that their messages are captured.
    LogCapture log;
    Screen::SetSize(0, 700); // a minimised window
    // The refusal covers the whole size: the valid height of 700 is not taken over either.
    EXPECT_EQ(Screen::Size(), (Vector2{540, 960}));
    EXPECT_TRUE(log.Contains("screen size 0x700 refused", LogLevel::Error));
    // A zero reference width would make the width ratio a division by zero.
    canvas->SetReferenceResolution({0, 1920});
    EXPECT_EQ(canvas->ReferenceResolution(), (Vector2{1080, 1920}));
    EXPECT_TRUE(log.Contains("canvas 'canvas' refused reference resolution", LogLevel::Error));
    // Still 540 / 1080, so neither refused call disturbed the scale.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
}

} // namespace
} // namespace engine
