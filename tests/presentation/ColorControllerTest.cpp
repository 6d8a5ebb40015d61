/*
 * Tests how the sky colours ease from one palette set to the next, when the target moves on, and
 * what happens with palettes that are too short or replaced. The controller shuffles its own copy
 * of the palette, so the tests compare against controller->colors where order matters. Results are
 * read both from the controller's fields and from the material it writes to.
 */
#include "presentation/ColorController.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The bottom colour carries the shade in its blue channel, which is why the easing tests compare
// b.
ColorBP Set(float shade) {
    return {{shade, shade, shade, 1}, {shade, 0, 0, 1}, {0, 0, shade, 1}};
}

class ColorControllerTest : public ::testing::Test {
protected:
    // Black is a known starting value, which lets a test show that a refused palette left the
    // material alone.
    ColorControllerTest() {
        material->SetColour("_TopColor", engine::Color::Black());
        material->SetColour("_BottomColor", engine::Color::Black());
    }
    ColorController* Make(std::vector<ColorBP> entries, float speed) {
        auto palette = std::make_shared<ColorPalette>();
        palette->colors = std::move(entries);
        // Shares the palette object given to the controller, so a test can see whether it was
        // modified.
        authored = palette;
        engine::SceneObject* object = engine::CreateObject("Sky");
        // The controller starts on activation, so the seed, palette, material and speed must be
        // set before that. The fixed seed makes the shuffled order repeatable.
        object->SetActive(false);
        auto* controller = object->AddComponent<ColorController>();
        controller->random.Seed(7);
        controller->colorPalette = palette;
        controller->backgroundMat = material;
        controller->bgTransitionSpeed = speed;
        object->SetActive(true);
        return controller;
    }
    engine::Color Bottom() const { return *material->GetColour("_BottomColor"); }

    engine::Runtime runtime;
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Sky");
    std::shared_ptr<ColorPalette> authored;
};

TEST_F(ColorControllerTest, StartsFromTheFirstShuffledSetAndEasesTowardsTheNext) {
    const std::vector<ColorBP> entries = {Set(0.2f), Set(0.6f)};
    ColorController* controller = Make(entries, 0.5f);
    EXPECT_EQ(authored->colors, entries) << "the authored palette is never changed";
    // Two sets shuffle with every entry changing place: they swap.
    ASSERT_EQ(controller->colors[0], entries[1]);
    EXPECT_EQ(controller->bgBottomColor, entries[1].BottomColor);
    EXPECT_EQ(controller->bottomBGTo, entries[0].BottomColor);

    // Starts at 0.4, the distance between the shades 0.6 and 0.2.
    float lastDistance = std::abs(controller->bgBottomColor.b - entries[0].BottomColor.b);
    for (int frame = 0; frame < 30; ++frame) {
        runtime.Step(0.1f);
        const float distance = std::abs(Bottom().b - entries[0].BottomColor.b);
        EXPECT_LT(distance, lastDistance) << "eased, never a jump; frame " << frame;
        // One frame covers at most 0.1 s * 0.5 = 0.05 of the gap, and the gap is at most 0.4, so a
        // step is at most 0.02 plus rounding.
        EXPECT_LT(lastDistance - distance, 0.4f * 0.05f + 1e-5f) << "frame " << frame;
        lastDistance = distance;
    }
}

TEST_F(ColorControllerTest, ATwoSetPaletteAlternatesEveryFiveSeconds) {
    const std::vector<ColorBP> entries = {Set(0.2f), Set(0.6f)};
    // The speed is so low that the colour does not arrive within the test; an arrival would move
    // the target on by itself and upset the five-second rhythm.
    ColorController* controller = Make(entries, 0.01f);
    const ColorBP first = controller->colors[0];
    const ColorBP second = controller->colors[1];
    // The restart leaves the cycle before its first set, so the first move keeps the target.
    const ColorBP expected[] = {second, second, first, second, first};
    // Checks fall at 0.25 s, 5.25 s, 10.25 s and so on, clear of the moves at multiples of five
    // seconds.
    runtime.Step(0.25f); // checked half-way between moves, never on one
    for (int cycle = 0; cycle < 5; ++cycle) {
        EXPECT_EQ(controller->bottomBGTo, expected[cycle].BottomColor) << "cycle " << cycle;
        for (int i = 0; i < 50; ++i)
            runtime.Step(0.1f);
    }
}

TEST_F(ColorControllerTest, AnArrivedBottomColourMovesTheTargetOnInTheSameFrame) {
    // 1000 * 0.1 s is far above 1, so the blend factor is capped and the colour arrives in every
    // frame.
    ColorController* controller = Make({Set(0.2f), Set(0.4f), Set(0.8f)}, 1000.0f);
    const std::vector<ColorBP> sets = controller->colors;
    // The first arrival keeps target 1, because the restarted cycle stands before its first set.
    // Each later arrival moves it on by one, and after set 2 it wraps to 0.
    const struct { std::size_t shown, target; } frames[] = {{1, 1}, {1, 2}, {2, 0}, {0, 1}};
    for (const auto& frame : frames) {
        runtime.Step(0.1f);
        EXPECT_TRUE(engine::Color::ApproxEqual(Bottom(), sets[frame.shown].BottomColor))
            << "k reaches 1: there in one frame";
        EXPECT_EQ(controller->bottomBGTo, sets[frame.target].BottomColor);
    }
}

TEST_F(ColorControllerTest, AtTimeScaleZeroTheColoursHold) {
    ColorController* controller = Make({Set(0.2f), Set(0.6f)}, 0.5f);
    runtime.GetTime().SetTimeScale(0.0f);
    const engine::Color before = controller->bgBottomColor;
    // Ten seconds of unscaled steps, which at normal speed would ease the colour and pass two
    // timed moves.
    for (int i = 0; i < 100; ++i)
        runtime.Step(0.1f);
    EXPECT_EQ(controller->bgBottomColor, before);
}

TEST_F(ColorControllerTest, BlockColoursBlendAlongThePalette) {
    ColorController* controller = Make({Set(0.0f), Set(1.0f)}, 0.5f);
    controller->delta = 0.5f;
    // Each call adds delta: the blend runs at 0, 0.5 and 1. The fourth call passes 1 and starts
    // the pair from set 1 back to set 0, so it returns the same colour as the third.
    controller->time = -0.5f;
    const float from = controller->colors[0].blockColor.r;
    const float to = controller->colors[1].blockColor.r;
    EXPECT_FLOAT_EQ(controller->BlockColor().r, from); // time -0.5 -> 0
    EXPECT_FLOAT_EQ(controller->BlockColor().r, (from + to) / 2);
    EXPECT_FLOAT_EQ(controller->BlockColor().r, to);
    EXPECT_FLOAT_EQ(controller->BlockColor().r, to)
        << "past 1: on to the next pair, from its start";
}

TEST_F(ColorControllerTest, APaletteOfFewerThanTwoSetsIsRefusedWithoutReadingPastIt) {
    for (std::size_t count : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << count << " sets");
        // Opened before the controller is made, so errors from its start are counted too.
        engine::LogCapture log;
        ColorController* controller = Make(std::vector<ColorBP>(count, Set(0.5f)), 0.5f);
        // Called directly because both would index into the sets; a refused palette has to be
        // handled here as well as in the frame update.
        controller->nextColor();
        controller->Reset();
        EXPECT_EQ(controller->BlockColor(), engine::Color::White());
        for (int i = 0; i < 60; ++i)
            runtime.Step(0.1f);
        EXPECT_EQ(Bottom(), engine::Color::Black()) << "the material is left alone";
        // One report in all, however many calls and frames follow it.
        EXPECT_EQ(log.Errors().size(), 1u);
    }
}

// A chapter's sky: its own sets from now on, eased into from what shows, never a jump; and a
// sky that had nothing usable starts on the new sets and begins its cycle.
TEST_F(ColorControllerTest, AnotherPaletteIsEasedIntoFromTheColoursShown) {
    ColorController* controller = Make({Set(0.2f), Set(0.6f)}, 0.5f);
    runtime.Step(0.1f);
    const engine::Color shown = controller->bgBottomColor;
    auto chapter = std::make_shared<ColorPalette>();
    chapter->colors = {Set(0.9f), Set(1.0f), Set(0.8f)};
    controller->UsePalette(chapter);
    EXPECT_EQ(controller->colorPalette, chapter);
    ASSERT_EQ(controller->colors.size(), 3u);
    EXPECT_EQ(controller->bgBottomColor, shown) << "no jump";
    // The new palette is shuffled too, so the test accepts any of its sets instead of a fixed one.
    const auto isChapterSet = [&](engine::Color colour) {
        for (const ColorBP& set : chapter->colors)
            if (set.BottomColor == colour)
                return true;
        return false;
    };
    EXPECT_TRUE(isChapterSet(controller->bottomBGTo));
    runtime.Step(0.1f);
    EXPECT_GT(Bottom().b, shown.b) << "on its way to the brighter sets";
    // 0.8 is the darkest of the new sets, so staying below it shows that one frame did not jump to
    // any of them.
    EXPECT_LT(Bottom().b, 0.8f);

    // A second UsePalette that reshuffled would be likely to change this order.
    const std::vector<ColorBP> order = controller->colors;
    controller->UsePalette(chapter);
    EXPECT_EQ(controller->colors, order) << "the same palette again changes nothing";

    engine::LogCapture log;
    ColorController* empty = Make({}, 0.5f);
    empty->UsePalette(chapter);
    EXPECT_TRUE(isChapterSet(empty->bgBottomColor)) << "starts on the new sets";
    // The first move after a restart keeps the target; the second moves it on.
    const engine::Color target = empty->bottomBGTo;
    // 10.5 s, just past the two timed moves at 5 s and 10 s.
    for (int i = 0; i < 105; ++i)
        runtime.Step(0.1f);
    EXPECT_NE(empty->bottomBGTo, target) << "the cycle runs";
}

// The inputs mix alphas of 0, fractions and 1, and all must end at exactly 1.0. The last check
// shows that red, green and blue are left as they were.
TEST(ColorPaletteTest, FixColorAlphaMakesEveryColourOpaqueOnTheZeroToOneScale) {
    ColorPalette palette;
    palette.colors = {{{0.1f, 0.2f, 0.3f, 0.0f}, {1, 0, 0, 0.5f}, {0, 1, 0, 0.25f}},
                      {{0, 0, 0, 1}, {0, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.9f}}};
    palette.FixColorAlpha();
    for (const ColorBP& entry : palette.colors)
        for (engine::Color colour : {entry.blockColor, entry.TopColor, entry.BottomColor})
            EXPECT_EQ(colour.a, 1.0f);
    EXPECT_EQ(palette.colors[0].blockColor, (engine::Color{0.1f, 0.2f, 0.3f, 1.0f}));
}

} // namespace
