/*
 * Checks the game's view: one main camera, a two-colour sky, and a field and path laid out for a
 * portrait screen. Some tests build the stage scene alone, others load the registered game scenes
 * or play the whole game through PlayedGame. The fixture's helpers search whatever its runtime has
 * loaded, so a load has to come before them. Render settings are reached through static calls, not
 * through the runtime, so the fixture resets them on both sides of a test.
 */
#include "content/Stage.h"

#include "content/GameScenes.h"
#include "content/PlayedGame.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "presentation/ChaseCam.h"
#include "presentation/ColorController.h"

#include <gtest/gtest.h>

#include <vector>

namespace content {
namespace {

// Width and height of the screen the projections are measured against; its middle is (270, 480).
constexpr engine::Vector2 Portrait{540, 960};

// A renderer counts as the sky when its material has both colours, whatever its object is called.
// One without a material is turned away before the material is read.
bool IsBackground(const engine::MeshRenderer& renderer) {
    const auto& material = renderer.GetMaterial();
    return material && material->HasColour("_TopColor") && material->HasColour("_BottomColor");
}

class StageTest : public ::testing::Test {
protected:
    StageTest() { engine::RenderSettings::Reset(); }
    ~StageTest() override { engine::RenderSettings::Reset(); }

    void LoadStageOnly() {
        // The scene is registered by path but loaded by its bare name: "scenes/Stage.scene"
        // answers to "Stage".
        runtime.Scenes().Register("scenes/Stage.scene",
                                  [](engine::Scene& scene) { BuildStage(scene); });
        ASSERT_NE(runtime.Scenes().Load("Stage"), nullptr);
    }
    std::vector<engine::MeshRenderer*> Backgrounds() {
        std::vector<engine::MeshRenderer*> found;
        for (engine::MeshRenderer* renderer : runtime.Scenes().FindAll<engine::MeshRenderer>())
            if (IsBackground(*renderer))
                found.push_back(renderer);
        return found;
    }
    // The sizes are asserted before a first element is read. A failed ASSERT leaves only this
    // helper, not the test that called it.
    void ExpectOneMainCameraAndOneBackground() {
        const std::vector<engine::SceneObject*> tagged =
            runtime.Scenes().FindObjectsWithTag("MainCamera");
        ASSERT_EQ(tagged.size(), 1u);
        ASSERT_EQ(runtime.Scenes().FindAll<engine::Camera>().size(), 1u);
        EXPECT_EQ(engine::Camera::Main(), tagged[0]->GetComponent<engine::Camera>());
        const std::vector<engine::MeshRenderer*> backgrounds = Backgrounds();
        ASSERT_EQ(backgrounds.size(), 1u);
        EXPECT_TRUE(backgrounds[0]->IsActiveAndEnabled());
    }

    engine::Runtime runtime;
};

TEST_F(StageTest, TheManagerSceneHasOneMainCameraAndTheSkyBackground) {
    const GameContent game = LoadGameContent();
    RegisterGameScenes(runtime.Scenes(), game);
    StartGame(runtime.Scenes());
    runtime.Step(1.0f / 60.0f);
    ExpectOneMainCameraAndOneBackground();
}

TEST_F(StageTest, TheSkyEasesThroughThePaletteAndMovesOnWhenALevelLoads) {
    Testing::PlayedGame game;
    ASSERT_TRUE(game.Start());
    ColorController* sky = game.runtime.Scenes().FindFirst<ColorController>();
    ASSERT_NE(sky, nullptr);
    ASSERT_GE(sky->colors.size(), 2u);
    // Reset starts the cycle before its first set; the first level's loading moved it on.
    EXPECT_EQ(sky->bgIndexFrom, 1);
    const auto* background = sky->backgroundMat.get();
    ASSERT_NE(background, nullptr);
    // The material must show the controller's current blend, so both colours are compared with its
    // fields and not with palette entries.
    EXPECT_EQ(*background->GetColour("_TopColor"), sky->bgTopColor);
    EXPECT_EQ(*background->GetColour("_BottomColor"), sky->bgBottomColor);
    // A steady camera: it rests on its anchor and only shakes when the game asks.
    const Kel::Utility::ChaseCam* cam = game.runtime.Scenes().FindFirst<Kel::Utility::ChaseCam>();
    ASSERT_NE(cam, nullptr);
    EXPECT_LE(cam->shakeDuration, 0.0f);
    EXPECT_LT(engine::Vector3::Distance(cam->GetTransform().Position(), cam->moveTo[0]->Position()),
              1e-4f);
}

TEST_F(StageTest, TheCameraSeesTheArchersLowAndTheEnemiesComingFromFarAbove) {
    LoadStageOnly();
    ExpectOneMainCameraAndOneBackground();
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);

    // Where the archers stand, the middle of the field, and where enemies arrive.
    const engine::Vector3 archers = camera->WorldToScreen({0, 0, 0}, Portrait);
    // The camera aims at the point eight units up the field, which has to land on the middle of
    // the screen, y = 480 within one pixel.
    const engine::Vector3 middle = camera->WorldToScreen({0, 0, 8}, Portrait);
    const engine::Vector3 enemies = camera->WorldToScreen({0, 0, 30}, Portrait);
    for (const engine::Vector3& point : {archers, middle, enemies}) {
        // Here z is the depth in front of the camera, so a point behind it fails even if its x and
        // y fall on the screen.
        EXPECT_GT(point.z, 0) << "behind the camera";
        EXPECT_NEAR(point.x, Portrait.x / 2, 1.0f) << "the field runs up the middle";
        EXPECT_GE(point.y, 0);
        EXPECT_LE(point.y, Portrait.y);
    }
    EXPECT_NEAR(middle.y, Portrait.y / 2, 1.0f) << "the camera looks at the middle";
    // Screen y grows downwards: 0.7 of 960 is 672, so the archers must lie below that line, while
    // the enemies need a smaller y than the middle.
    EXPECT_GT(archers.y, Portrait.y * 0.7f) << "the archers stand near the bottom";
    EXPECT_LT(enemies.y, middle.y) << "enemies come from the top of the screen";
}

TEST_F(StageTest, TheFieldAndThePathAreDrawnAboveOneAnotherWithTheirOwnColours) {
    LoadStageOnly();
    const engine::SceneObject* ground = runtime.Scenes().FindObject("Ground");
    const engine::SceneObject* path = runtime.Scenes().FindObject("Path");
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(path, nullptr);
    const auto* groundRenderer = ground->GetComponent<engine::MeshRenderer>();
    const auto* pathRenderer = path->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(groundRenderer && groundRenderer->GetMesh() && groundRenderer->GetMaterial());
    ASSERT_TRUE(pathRenderer && pathRenderer->GetMesh() && pathRenderer->GetMaterial());
    EXPECT_GT(path->GetTransform().Position().y, ground->GetTransform().Position().y)
        << "the path lies on the grass, not inside it";

    const engine::Mesh::Bounds field = groundRenderer->GetMesh()->GetBounds();
    // The mesh bounds are relative to the object, so its z position is added to get the field's
    // ends in the world. They must reach past z = 0, where the archers stand, and z = 30, where
    // the enemies arrive.
    const float nearEnd = ground->GetTransform().Position().z + field.min.z;
    const float farEnd = ground->GetTransform().Position().z + field.max.z;
    EXPECT_LT(nearEnd, 0.0f) << "the archers stand on the field";
    EXPECT_GT(farEnd, 30.0f) << "the enemies arrive over the field";

    const engine::Color grass = groundRenderer->GetMaterial()->Colour();
    const engine::Color track = pathRenderer->GetMaterial()->Colour();
    EXPECT_GT(grass.g, grass.r) << "grass is green";
    // The sum of the three channels serves as the brightness.
    EXPECT_LT(track.r + track.g + track.b, grass.r + grass.g + grass.b) << "the path is darker";
    EXPECT_NE(groundRenderer->GetMaterial(), pathRenderer->GetMaterial());
}

} // namespace
} // namespace content
