/*
 * Checks how FieldLook passes a level's colours and sky palette on to the shared ground and path
 * materials and the sky, and how the stage's own look returns. The fixture wires sky and field by
 * hand, and MakeLevel adds an object that carries a LevelLook. The test then loads with a look,
 * applies one without a palette, and loads again once the level is gone.
 */
#include "presentation/FieldLook.h"

#include "engine/render/Material.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "presentation/ColorController.h"
#include "presentation/LevelLook.h"

#include <gtest/gtest.h>

#include <memory>

namespace Kel::Bowline {
namespace {

// Two sets of three colours scaled by one shade. The tests compare palettes by pointer, so two
// calls with the same shade would still count as different palettes.
std::shared_ptr<ColorPalette> Palette(float shade) {
    auto palette = std::make_shared<ColorPalette>();
    palette->colors = {{{shade, shade, shade, 1}, {shade, 0, 0, 1}, {0, 0, shade, 1}},
                       {{shade, shade, shade, 1}, {0, shade, 0, 1}, {0, shade, 0, 1}}};
    return palette;
}

// A stage of its own: grass, path and sky, with no managers around it.
class FieldLookTest : public ::testing::Test {
protected:
    FieldLookTest() {
        engine::SceneObject* skyObject = engine::CreateObject("Sky");
        skyObject->SetActive(false);
        sky = skyObject->AddComponent<ColorController>();
        sky->colorPalette = stagePalette;
        sky->backgroundMat = std::make_shared<engine::Material>("Sky");
        skyObject->SetActive(true);
        engine::SceneObject* field = engine::CreateObject("Field");
        // Inactive until materials and sky are assigned. The stage's colours are never handed over
        // separately, so the look has to pick them up from these objects before a level first
        // changes them.
        field->SetActive(false);
        look = field->AddComponent<FieldLook>();
        look->groundMaterial = ground;
        look->pathMaterial = path;
        look->sky = sky;
        field->SetActive(true);
    }

    LevelLook* MakeLevel(engine::Color grass, engine::Color track,
                         std::shared_ptr<const ColorPalette> palette) {
        auto* level = engine::CreateObject("Level")->AddComponent<LevelLook>();
        level->groundColor = grass;
        level->pathColor = track;
        level->skyPalette = std::move(palette);
        return level;
    }

    engine::Runtime runtime;
    // The order of these members matters: grass and track initialise the two materials, and
    // stagePalette must exist before the constructor body gives it to the sky.
    const engine::Color grass{0.3f, 0.6f, 0.3f, 1};
    const engine::Color track{0.4f, 0.3f, 0.2f, 1};
    std::shared_ptr<engine::Material> ground = std::make_shared<engine::Material>("Ground", grass);
    std::shared_ptr<engine::Material> path = std::make_shared<engine::Material>("Path", track);
    std::shared_ptr<const ColorPalette> stagePalette = Palette(0.5f);
    ColorController* sky = nullptr;
    FieldLook* look = nullptr;
};

TEST_F(FieldLookTest, ALoadedLevelDressesTheFieldAndOneWithoutALookGetsTheStagesBack) {
    const engine::Color snow{0.9f, 0.9f, 0.95f, 1};
    const engine::Color ice{0.5f, 0.6f, 0.7f, 1};
    const std::shared_ptr<const ColorPalette> frost = Palette(0.9f);
    LevelLook* level = MakeLevel(snow, ice, frost);
    // The argument is null and the level's colours still arrive, so the LevelLook is found without
    // it.
    look->LevelLoaded(nullptr);
    EXPECT_EQ(ground->Colour(), snow);
    EXPECT_EQ(path->Colour(), ice);
    EXPECT_EQ(sky->colorPalette, frost);

    // A chapter without a sky of its own keeps the stage's.
    level->skyPalette = nullptr;
    // Applied directly to the same level. The sky was on frost until now, so going back to the
    // stage's palette is a real change and not just a value left alone.
    look->Apply(level);
    EXPECT_EQ(sky->colorPalette, stagePalette);

    // The step between Destroy and the next load lets the level leave the scene. Without it the
    // load could still come upon the old look.
    engine::Destroy(&level->Owner());
    runtime.Step(0.1f);
    look->LevelLoaded(nullptr);
    EXPECT_EQ(ground->Colour(), grass);
    EXPECT_EQ(path->Colour(), track);
    EXPECT_EQ(sky->colorPalette, stagePalette);
}

} // namespace
} // namespace Kel::Bowline
