/*
 * Checks the portrait area that the UI and the camera use inside a window of any shape, and a
 * plate that follows the width of its text. The shape table gives the expected rectangle for each
 * window, and its test also checks the limits that hold for them all. The layout tests use the UI
 * fixture: one sets a landscape window and compares canvas, badge and camera positions, the other
 * changes texts and runs a frame before reading each width.
 */
#include "UiFixture.h"

#include "engine/render/Camera.h"
#include "engine/ui/FitWidthToText.h"
#include "engine/ui/PlayArea.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

struct ShapeCase {
    std::string name;
    Vector2 window;
    Rect area;
};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

// Areas are in whole pixels. At 800x600 the width is 600 * 0.5625 = 337.5, rounded to 338, which
// leaves (800 - 338) / 2 = 231 at the side. At 300x900 the height is 300 / 0.45, about 667, and
// the spare 233 pixels put y at 116.
const ShapeCase shapeCases[] = {
    {"reference 540x960", {540, 960}, {0, 0, 540, 960}},
    {"small 360x640", {360, 640}, {0, 0, 360, 640}},
    {"phone 390x844", {390, 844}, {0, 0, 390, 844}},
    {"tall phone 1080x2400", {1080, 2400}, {0, 0, 1080, 2400}},
    {"very tall 300x900", {300, 900}, {0, 116, 300, 667}},
    {"landscape 800x600", {800, 600}, {231, 0, 338, 600}},
    {"wide 1920x1080", {1920, 1080}, {656, 0, 608, 1080}},
    {"one pixel", {1, 1}, {0, 0, 1, 1}},
    {"no window", {0, 0}, {0, 0, 0, 0}},
};

class PlayAreaShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PlayAreaShapeTest, IsTheCentredPortraitRectOfTheWindow) {
    const ShapeCase& c = GetParam();
    const Rect area = PlayArea::In(c.window);
    EXPECT_EQ(area, c.area) << area;
    // The smallest windows are left out: one pixel has an aspect of 1, and no window would divide
    // zero by zero. The slack of 0.01 is for rounding, as 338 / 600 is 0.5633 and not 0.5625. An
    // odd remainder may leave the centre one pixel off, as in 116 * 2 + 667 = 899 of 900.
    if (c.window.x > 1.0f) {
        const float aspect = area.width / area.height;
        EXPECT_GE(aspect, PlayArea::NarrowestAspect - 0.01f);
        EXPECT_LE(aspect, PlayArea::WidestAspect + 0.01f);
        // Centred to the pixel, and inside the window.
        EXPECT_LE(std::abs(area.x * 2 + area.width - c.window.x), 1.0f);
        EXPECT_LE(std::abs(area.y * 2 + area.height - c.window.y), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlayAreaShapeTest, ::testing::ValuesIn(shapeCases),
                         [](const auto& info) { return testing::CaseName(info.param.name); });

using PlayAreaLayoutTest = testing::UiFixture;

// On a landscape window the canvas is the centred column: a badge pinned to its top-right
// corner sits at the column's corner, not the window's, and pixels map back to the same spot.
TEST_F(PlayAreaLayoutTest, TheCanvasAndTheCameraKeepToThePlayArea) {
    Screen::SetSize(1920, 1080);
    SceneObject* badge = CreateObject("badge", &canvasObject->GetTransform());
    auto* rect = badge->AddComponent<RectTransform>();
    rect->SetAnchors({1, 1}, {1, 1});
    rect->SetPivot({1, 1});
    // The play area is 608 pixels wide here and the canvas 1080 units, so a unit is about 0.563
    // pixels and the canvas about 1918 units high.
    const float scale = 608.0f / 1080.0f;
    EXPECT_NEAR(canvas->ScaleFactor(), scale, 1e-5f);
    EXPECT_NEAR(canvas->Size().y, 1080.0f / scale, 0.05f);
    const Rect onScreen = rect->ScreenRect();
    // The column ends at 656 + 608 = 1264; the badge has no size set and is expected 100 units
    // wide, so it starts about 56.3 pixels before that.
    EXPECT_NEAR(onScreen.x, 656.0f + 608.0f - 100.0f * scale, 0.01f);
    EXPECT_NEAR(onScreen.y, 0.0f, 0.01f);
    const Vector2 back = canvas->ScreenToCanvas(onScreen.Center());
    EXPECT_TRUE(Vector2::ApproxEqual(canvas->CanvasToScreen({back.x, back.y, 0, 0}).Center(),
                                     onScreen.Center(), 0.01f));

    // The world's middle lands in the middle of the play area, which is the window's.
    SceneObject* eye = CreateObject("eye");
    // Ten units back on the z axis with no rotation, so the world origin lies straight ahead and
    // the ray through the middle is Forward.
    eye->GetTransform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<Camera>();
    const Vector3 middle = camera->WorldToWindow(Vector3::Zero(), Screen::PlayArea());
    EXPECT_NEAR(middle.x, 960.0f, 0.01f);
    EXPECT_NEAR(middle.y, 540.0f, 0.01f);
    const Camera::Ray ray = camera->WindowToRay({960.0f, 540.0f}, Screen::PlayArea());
    EXPECT_TRUE(Vector3::ApproxEqual(ray.direction, Vector3::Forward(), 1e-4f));
}

// A plate widens with its number and keeps to its limits.
TEST_F(PlayAreaLayoutTest, APlateFollowsTheWidthOfItsTextWithinItsLimits) {
    SceneObject* plate = Box("plate", canvasObject, {0, 0, 120, 120});
    SceneObject* label = CreateObject("label", &plate->GetTransform());
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(60);
    text->SetBold(true);
    auto* fit = plate->AddComponent<FitWidthToText>();
    fit->padding = 36;
    fit->minWidth = 120;
    fit->maxWidth = 250;
    auto* rect = plate->GetComponent<RectTransform>();
    // A bold digit takes 0.696 of the font size, 41.76 at 60. One digit gives 77.76 with the
    // padding and is raised to 120, three give 161.28, five 244.8, and seven give 328.32, which is
    // cut to 250.
    const struct {
        const char* number;
        float width;
    } cases[] = {{"1", 120},
                 {"999", 36 + 3 * 0.696f * 60},
                 {"99999", 36 + 5 * 0.696f * 60},
                 {"9999999", 250}};
    for (const auto& c : cases) {
        text->SetString(c.number);
        Frame();
        EXPECT_NEAR(rect->Width(), c.width, 0.01f) << c.number;
    }
    // A text of its own wins over the first one among the children.
    SceneObject* other = CreateObject("other", &plate->GetTransform());
    auto* wide = other->AddComponent<Text>();
    wide->SetString("1234");
    wide->SetFontSize(60);
    text->SetString("1");
    Frame();
    EXPECT_NEAR(rect->Width(), 120.0f, 0.01f);
    fit->text = wide;
    Frame();
    // This text is not bold, so a digit takes 0.636 of the size: 4 * 38.16 + 36 = 188.64. Before
    // it was assigned, the label's single digit kept the plate at its minimum.
    EXPECT_NEAR(rect->Width(), 36 + 4 * 0.636f * 60, 0.01f);
}

} // namespace
} // namespace engine
