#include "engine/ui/Image.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

using Method = Image::FillMethod;
using Origin = Image::FillOrigin;

struct FillCase {
    Method method;
    Origin origin;
    bool clockwise;
    float amount;
    Vector2 point; // 0..1 of the rect from its bottom-left corner
    bool covered;
};

// Points sit well away from the fill's edge, where rounding cannot decide.
const FillCase fillCases[] = {
    // Bars grow from their origin side.
    {Method::Horizontal, Origin::Left, true, 0.3f, {0.2f, 0.5f}, true},
    {Method::Horizontal, Origin::Left, true, 0.3f, {0.4f, 0.5f}, false},
    {Method::Horizontal, Origin::Right, true, 0.3f, {0.8f, 0.5f}, true},
    {Method::Horizontal, Origin::Right, true, 0.3f, {0.6f, 0.5f}, false},
    {Method::Vertical, Origin::Bottom, true, 0.25f, {0.5f, 0.1f}, true},
    {Method::Vertical, Origin::Bottom, true, 0.25f, {0.5f, 0.3f}, false},
    {Method::Vertical, Origin::Top, true, 0.25f, {0.5f, 0.9f}, true},
    {Method::Vertical, Origin::Top, true, 0.25f, {0.5f, 0.7f}, false},
    // Half a pie from the top, clockwise, is the right half.
    {Method::Radial360, Origin::Top, true, 0.5f, {0.75f, 0.5f}, true},
    {Method::Radial360, Origin::Top, true, 0.5f, {0.6f, 0.95f}, true},
    {Method::Radial360, Origin::Top, true, 0.5f, {0.6f, 0.05f}, true},
    {Method::Radial360, Origin::Top, true, 0.5f, {0.25f, 0.5f}, false},
    {Method::Radial360, Origin::Top, true, 0.5f, {0.4f, 0.95f}, false},
    // Counter-clockwise it is the left half.
    {Method::Radial360, Origin::Top, false, 0.5f, {0.25f, 0.5f}, true},
    {Method::Radial360, Origin::Top, false, 0.5f, {0.75f, 0.5f}, false},
    // A quarter from the bottom clockwise turns towards the left: the bottom-left quarter.
    {Method::Radial360, Origin::Bottom, true, 0.25f, {0.3f, 0.2f}, true},
    {Method::Radial360, Origin::Bottom, true, 0.25f, {0.7f, 0.2f}, false},
    {Method::Radial360, Origin::Bottom, true, 0.25f, {0.3f, 0.8f}, false},
    // A quarter from the right clockwise: the bottom-right quarter.
    {Method::Radial360, Origin::Right, true, 0.25f, {0.7f, 0.3f}, true},
    {Method::Radial360, Origin::Right, true, 0.25f, {0.7f, 0.7f}, false},
    // A quarter from the left counter-clockwise: the bottom-left quarter.
    {Method::Radial360, Origin::Left, false, 0.25f, {0.3f, 0.3f}, true},
    {Method::Radial360, Origin::Left, false, 0.25f, {0.3f, 0.7f}, false},
    // Three quarters from the top clockwise leave only the top-left quarter empty.
    {Method::Radial360, Origin::Top, true, 0.75f, {0.3f, 0.3f}, true},
    {Method::Radial360, Origin::Top, true, 0.75f, {0.3f, 0.7f}, false},
    // Empty and full fills, and points outside the rect.
    {Method::Radial360, Origin::Top, true, 0.0f, {0.5f, 0.5f}, false},
    {Method::Horizontal, Origin::Left, true, 0.0f, {0.0f, 0.5f}, false},
    {Method::Radial360, Origin::Top, true, 1.0f, {0.01f, 0.99f}, true},
    {Method::Vertical, Origin::Bottom, true, 1.0f, {0.5f, 1.0f}, true},
    {Method::Horizontal, Origin::Left, true, 1.0f, {1.2f, 0.5f}, false},
    {Method::Radial360, Origin::Top, true, 1.0f, {0.5f, -0.1f}, false},
};

TEST(ImageFill, CoversOnlyTheFilledPart) {
    for (const FillCase& c : fillCases) {
        SCOPED_TRACE(::testing::Message()
                     << "method " << static_cast<int>(c.method) << " origin "
                     << static_cast<int>(c.origin) << (c.clockwise ? " clockwise" : " ccw")
                     << " amount " << c.amount << " at " << c.point);
        EXPECT_EQ(Image::FillCovers(c.method, c.origin, c.clockwise, c.amount, c.point), c.covered);
    }
}

TEST(ImageFill, AnImageUsesItsOwnSettingsOnlyWhenFilled) {
    Runtime runtime;
    auto* image = CreateObject("timer")->AddComponent<Image>();
    image->SetFillMethod(Method::Radial360);
    image->SetFillOrigin(Origin::Top);
    image->SetFillAmount(0.5f);
    EXPECT_TRUE(image->Covers({0.25f, 0.5f})) << "a simple image covers its whole rect";
    EXPECT_FALSE(image->Covers({1.5f, 0.5f}));
    image->SetType(Image::Type::Filled);
    EXPECT_TRUE(image->Covers({0.75f, 0.5f}));
    EXPECT_FALSE(image->Covers({0.25f, 0.5f}));
}

TEST(ImageFill, FillAmountIsClampedToOneAndZero) {
    Runtime runtime;
    auto* image = CreateObject("bar")->AddComponent<Image>();
    image->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
    image->SetFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
    image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

} // namespace
} // namespace engine
